#pragma once
// The bridge's log: debug lines under the tag "NativeInterface", in the
// Android log on the device and as "D/NativeInterface: message" elsewhere.

void bridgeLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
