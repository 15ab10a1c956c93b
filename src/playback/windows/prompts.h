// The two windows that ask for one line.
#pragma once

void ShowJumpToTimeDialog();
void ShowOpenUrlDialog();
