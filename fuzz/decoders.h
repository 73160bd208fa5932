#pragma once

#include <cstddef>
#include <cstdint>

// Entry points of the fuzz targets: each feeds untrusted bytes to one decoder of
// what the server sends and must end in a value or a clean exception.
void FuzzTableDecoder(const uint8_t* data, size_t size);
void FuzzCallAnswer(const uint8_t* data, size_t size);
void FuzzRecordDecoder(const uint8_t* data, size_t size);

// What comes from outside besides call answers: the callback channel's
// messages, pictures, hexadecimal picture texts, the settings file, and the
// part lists a dealer pastes or opens (text, CSV, .xlsx).
void FuzzChannelMessage(const uint8_t* data, size_t size);
void FuzzPicture(const uint8_t* data, size_t size);
void FuzzHexStream(const uint8_t* data, size_t size);
void FuzzIniFile(const uint8_t* data, size_t size);
void FuzzPartList(const uint8_t* data, size_t size);
void FuzzXlsx(const uint8_t* data, size_t size);
