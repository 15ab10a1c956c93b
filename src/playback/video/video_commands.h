// The Video menu. Each command says what it did.
#pragma once

void CycleVideoAspect();
void CycleVideoAudioTrack();
void CycleVideoSubtitles();
void TurnVideoSubtitlesOff();
// Asks for the file.
void ShowLoadSubtitleDialog();
void TakeVideoScreenshot();
