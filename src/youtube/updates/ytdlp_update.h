#pragma once

// A few seconds from now, a detached thread brings our own copy of yt-dlp up to date and makes it the one in use.
// Nothing is shown or spoken; after a failure the next start tries again.
void StartYtdlpSelfUpdate();
