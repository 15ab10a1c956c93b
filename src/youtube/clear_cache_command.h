#pragma once

// Shows the cache's size, asks, and tells how many files have gone.
void AskToClearYouTubeCache();
