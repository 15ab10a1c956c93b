/*
 * Declares the one function that opens the modal Podcasts dialog.
 */
#pragma once

void ShowPodcastsDialog();
