// The answers to the number keys: each field spoken, and as a text to show. Every question gets an answer.
#pragma once

#include <string>

void SpeakNowPlaying();
void SpeakArtist();
void SpeakAlbum();
void SpeakYear();
void SpeakTrackNumber();
void SpeakGenre();
void SpeakComment();
void SpeakFormatInfo();
void SpeakDuration();
void SpeakFileName();

std::wstring GetTitleText();
std::wstring GetArtistText();
std::wstring GetAlbumText();
std::wstring GetYearText();
std::wstring GetTrackText();
std::wstring GetGenreText();
std::wstring GetCommentText();
std::wstring GetBitrateText();
std::wstring GetDurationText();
std::wstring GetFileNameText();

// What GetTitleText answers when there is a title; empty otherwise.
std::wstring FindTitle();
// The title of the entry that has just opened, or its file name.
void SpeakTrackChange();

// In kbit/s; 0 when unknown.
int GetCurrentBitrate();
bool HasVariableBitrate();

void SpeakElapsedTime();
void SpeakRemainingTime();
void SpeakTotalTime();
