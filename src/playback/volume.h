#pragma once

// 1 is full volume. Kept within what the settings allow, and spoken when they ask for it.
void SetVolume(float volume);
void ToggleMute();
// Without a word.
void SetMuted(bool muted);
// Hands volume and mute to whatever plays, after something else has changed them.
void ApplyVolume();
