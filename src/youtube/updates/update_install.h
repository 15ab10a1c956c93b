// The downloaded update: where it waits, and how it is installed. UI thread only.
#pragma once

#include <string>

// A fresh path in the temporary folder for the installer or archive at `url`. Only a verified file may get that name:
// it is what ApplyDownloadedUpdate will run.
std::wstring PrepareUpdateFile(const std::string& url);

// Starts the installer, or the script that unpacks the archive, and closes the program. A failure is shown instead.
void ApplyDownloadedUpdate();
