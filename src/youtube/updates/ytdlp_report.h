#pragma once

// Asks yt-dlp for its version, which blocks, and tells in a message box whether it works.
void TestYouTubePlayback();
