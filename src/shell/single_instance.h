// A second start hands its files to the instance that runs already.
#pragma once

// True when another instance has taken over, and this process is to end.
bool HandOverToRunningInstance();
