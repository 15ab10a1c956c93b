#pragma once

#include <windows.h>

#include <oleauto.h>

#include "platform/win/handles.h"

namespace speech {

using ComText = win::Owned<BSTR, SysFreeString>;

}  // namespace speech
