// Makes the program the opener of media and playlist files, for the current user. Failures are silent.
#pragma once

void RegisterAllFileTypes();
// Leaves the types that other programs open alone.
void UnregisterFileTypes();
