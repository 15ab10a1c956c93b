/*
 * Declares the call that opens the modal song history window.
 */
#pragma once

void ShowSongHistoryDialog();
