/*
 * Opens the modal list of scheduled events over the main window.
 */
#pragma once

void ShowSchedulerDialog();
