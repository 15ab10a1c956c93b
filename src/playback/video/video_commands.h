// The Video menu. Each command says what it did.
#pragma once

void CycleVideoAspect();
void CycleVideoAudioTrack();
void CycleVideoSubtitles();
// Tracks count from 1; 0 turns the subtitles off.
void SelectVideoSubtitle(int track);
// Asks for the file.
void ShowLoadSubtitleDialog();
void TakeVideoScreenshot();
