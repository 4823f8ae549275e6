/*
 * Turns an animated file into a list of full pictures with delays and stored rectangles, in one
 * form for GIF and WebP, so tests can check either alike. Read chooses the decoder by file name.
 * The GIF path composes the frames itself on a canvas carried from frame to frame, while the WebP
 * path takes composed frames from libwebp and asks a demuxer for the rectangles. A file that
 * cannot be opened or parsed raises std::runtime_error.
 */
#pragma once
// An animated GIF or WebP read back with giflib's and libwebp's own decoders:
// each frame as the whole picture a viewer shows, how long it shows it, and
// the rectangle the file stored for it. Tests that link this need giflib and
// libwebpdemux (tests/support/CMakeLists.txt: tarnwick_test_decoders).
#include <gif_lib.h>
#include <webp/demux.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/raster/Image.h"

namespace decoded {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

struct Frame {
  platform::Image picture;
  int delayMs = 0;  // a GIF's hundredths times 10
  Rect stored;
};

struct Animation {
  int width = 0, height = 0;
  // The GIF reader sets this only when it finds a looping extension; the WebP reader sets it from
  // the file's animation info.
  int loops = -1;  // 0: for ever; -1: the file says nothing
  std::vector<Frame> frames;
  std::int64_t TotalMs() const {
    std::int64_t total = 0;
    for (const Frame& f : frames) total += f.delayMs;
    return total;
  }
};

inline Animation ReadGif(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) throw std::runtime_error("cannot open " + path + ": " + GifErrorString(error));
  if (DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &error);
    throw std::runtime_error("cannot read " + path);
  }
  Animation animation;
  animation.width = gif->SWidth;
  animation.height = gif->SHeight;
  platform::Image canvas(gif->SWidth, gif->SHeight);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    // The loop count sits in the block after the one with the identifier, so the search stops one
    // block early and e + 1 stays in range.
    for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0") {
        const ExtensionBlock& loop = image.ExtensionBlocks[e + 1];
        // Byte 0 is the sub-block's id and the count follows with its low byte first, so 5, 0
        // means 5.
        animation.loops = loop.Bytes[1] | (loop.Bytes[2] << 8);
      }
    }
    const GifImageDesc& desc = image.ImageDesc;
    // A frame's own colour table takes precedence over the file's shared one.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    GraphicsControlBlock control{};
    // A frame without a control block keeps these starting values: no delay, no disposal, and a
    // transparent index that no pixel can match.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    // Copied before the frame is drawn, because a frame may ask for this state to come back
    // afterwards.
    const platform::Image before = canvas;
    // A transparent pixel leaves what the canvas shows.
    for (int y = 0; y < desc.Height; ++y) {
      for (int x = 0; x < desc.Width; ++x) {
        const int index = image.RasterBits[y * desc.Width + x];
        if (index == control.TransparentColor) continue;
        const GifColorType c = map->Colors[index];
        canvas.SetPixel(desc.Left + x, desc.Top + y, platform::Rgb(c.Red, c.Green, c.Blue));
      }
    }
    // The picture is taken before the disposal below, which affects only what the next frame is
    // drawn on.
    animation.frames.push_back({canvas, control.DelayTime * 10, {desc.Left, desc.Top, desc.Width, desc.Height}});
    // What the frame leaves for the next: its rectangle cleared to the
    // background, or the canvas as it was before it.
    if (control.DisposalMode == DISPOSE_BACKGROUND) {
      const GifColorType c = gif->SColorMap ? gif->SColorMap->Colors[gif->SBackGroundColor] : GifColorType{0, 0, 0};
      canvas.FillRect(desc.Left, desc.Top, desc.Width, desc.Height, platform::Rgb(c.Red, c.Green, c.Blue));
    } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
      canvas = before;
    }
  }
  DGifCloseFile(gif, &error);
  return animation;
}

inline Animation ReadWebP(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // This only points into `bytes`, which must therefore outlive the decoder and the demuxer.
  WebPData data{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_RGBA;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  WebPDemuxer* demux = WebPDemux(&data);
  if (!decoder || !demux) {
    // Either one may be null here; libwebp's delete functions accept that.
    WebPAnimDecoderDelete(decoder);
    WebPDemuxDelete(demux);
    throw std::runtime_error("cannot read " + path);
  }
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(decoder, &info);
  Animation animation;
  animation.width = static_cast<int>(info.canvas_width);
  animation.height = static_cast<int>(info.canvas_height);
  animation.loops = static_cast<int>(info.loop_count);
  int previous = 0;
  // The demuxer counts frames from 1, so `number` keeps step with the frames the decoder hands
  // out.
  for (int number = 1; WebPAnimDecoderHasMoreFrames(decoder); ++number) {
    std::uint8_t* rgba = nullptr;
    int timestamp = 0;
    // The buffer belongs to the decoder and is reused by the next call, so its pixels are copied
    // out at once.
    WebPAnimDecoderGetNext(decoder, &rgba, &timestamp);
    Frame frame;
    frame.picture = platform::Image(animation.width, animation.height);
    for (int y = 0; y < animation.height; ++y) {
      for (int x = 0; x < animation.width; ++x) {
        const std::uint8_t* p = rgba + (static_cast<std::size_t>(y) * animation.width + x) * 4;
        frame.picture.SetPixel(x, y, platform::Rgb(p[0], p[1], p[2]));
      }
    }
    // Timestamps mark the end of a frame, counted from the start: 100 and then 250 give delays of
    // 100 and 150.
    frame.delayMs = timestamp - previous;
    previous = timestamp;
    WebPIterator iterator;
    if (WebPDemuxGetFrame(demux, number, &iterator)) {
      frame.stored = {iterator.x_offset, iterator.y_offset, iterator.width, iterator.height};
      WebPDemuxReleaseIterator(&iterator);
    }
    animation.frames.push_back(std::move(frame));
  }
  WebPAnimDecoderDelete(decoder);
  WebPDemuxDelete(demux);
  return animation;
}

// By the file name's extension, as the writer chooses.
inline Animation Read(const std::string& path) {
  // The length test comes first because size() - 4 would wrap round on a shorter name. The match
  // is case-sensitive, and any other ending goes to the WebP reader.
  const bool gif = path.size() >= 4 && path.compare(path.size() - 4, 4, ".gif") == 0;
  return gif ? ReadGif(path) : ReadWebP(path);
}

}  // namespace decoded
