[playlist]
File1=http://a.pls
Title1=A
#EXTINF:-1,B
http://b
