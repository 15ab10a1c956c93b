/*
 * Declares the call that opens the modal bookmarks window.
 */
#pragma once

void ShowBookmarksDialog();
