/*
 * Declares the call that opens the Internet Radio dialog modally.
 */
#pragma once

void ShowRadioDialog();
