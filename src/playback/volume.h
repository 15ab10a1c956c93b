#pragma once

// 1 is full volume. Kept within what the settings allow, and spoken when they ask for it.
void SetVolume(float volume);
void ToggleMute();
// Without a word.
void SetMuted(bool muted);
// Hands the present volume and mute to whatever is playing.
void ApplyVolume();
