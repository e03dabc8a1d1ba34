// Encoders of a drawn graph image (rows of 8-bit RGB) into GIF, TIFF and
// JPEG files on an open descriptor, which stays open.
#pragma once
#include <cstdint>

// 0, or 693 when the encoder or a write failed.
int32_t gw_encode_gif(int fd, const uint8_t* rgb, int32_t width, int32_t height);
int32_t gw_encode_tiff(int fd, const uint8_t* rgb, int32_t width, int32_t height);
// quality 1 to 100; other values the default of 90.
int32_t gw_encode_jpeg(int fd, const uint8_t* rgb, int32_t width, int32_t height, int32_t quality = 90);
