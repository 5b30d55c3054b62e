/*
 * Encodes the frames a callback gives into an Ogg Vorbis file at VBR quality 0.4. The three header
 * packets go out first, flushed onto pages of their own. Then audio is fed to the analysis in
 * chunks of at most 1024 frames, and a zero-length write marks the end of input. Blocks, packets
 * and pages are drained until a page flagged end-of-stream comes out. A failed write only clears
 * `ok`, so once encoding has begun the libvorbis state is always cleared and the file closed.
 */
#include "tests/audio/ogg_encode.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool write_page(std::FILE* f, const ogg_page& page) {
  return std::fwrite(page.header, 1, page.header_len, f) == static_cast<size_t>(page.header_len) &&
         std::fwrite(page.body, 1, page.body_len, f) == static_cast<size_t>(page.body_len);
}

}  // namespace

bool EncodeOgg(const std::string& path, int channels, int hertz, int frames,
               const std::function<float(int, int)>& value) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, hertz, 0.4f) != 0) {
    std::fclose(f);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1234);

  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  // Once false, `ok` stays false and the short-circuit skips later writes, while pages are still
  // drained so the encoder can reach its end.
  bool ok = true;
  while (ogg_stream_flush(&os, &page)) ok = ok && write_page(f, page);

  int done = 0;
  bool eos = false;
  while (!eos) {
    // With frames = 2500 the chunks are 1024, 1024 and 452; after that n is zero or below and the
    // else branch runs.
    const int n = std::min(1024, frames - done);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, n);
      for (int i = 0; i < n; ++i) {
        // The analysis buffer is planar, one array per channel, so the callback is called for each
        // channel of each frame.
        for (int c = 0; c < channels; ++c) buffer[c][i] = value(done + i, c);
      }
      vorbis_analysis_wrote(&vd, n);
      done += n;
    } else {
      // Writing zero frames tells the encoder input is over; it then emits its remaining blocks,
      // ending with the eos page that stops the outer loop.
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) {
          ok = ok && write_page(f, page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::fclose(f) == 0 && ok;
}
