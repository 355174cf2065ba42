// Per-target vector forms of the layout frame's byte-order toolkit (layout/layout_frame.h):
// whole vectors of pixel pairs read from and written to the 4:2:2 byte orders, luma rows, chroma
// planes and interleaved chroma pairs, the pair-row driver that runs them over a row with the
// scalar rules of layout_frame.h finishing it, and a store that may stream.
//
// A row is a run of pixel pairs; a source (a "reader") gives the four samples of Lanes(d) pairs
// as four byte vectors (PairVecs) or of one pair (PairSamples), a destination (a "writer") puts
// them in its layout. Every layout conversion of bytes is a reader and a writer run by
// ForEachPair; each touches exactly the bytes of its own pairs, so no vector reaches past the
// row's region.
//
// Included once per target (Highway's foreach_target re-inclusion), hence the toggle guard.
#if defined(ZYLCC_SRC_LAYOUT_LAYOUT_FRAME_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ZYLCC_SRC_LAYOUT_LAYOUT_FRAME_INL_H_
#undef ZYLCC_SRC_LAYOUT_LAYOUT_FRAME_INL_H_
#else
#define ZYLCC_SRC_LAYOUT_LAYOUT_FRAME_INL_H_
#endif

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "hwy/cache_control.h"
#include "hwy/highway.h"
#include "layout/layout_frame.h"
#include "simd/blocks-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The samples of Lanes(d) pixel pairs: lane i of each vector belongs to pair i.
template <class D>
struct PairVecs {
  hn::Vec<D> y0, y1, cb, cr;
};

// ---- Split and interleave ----------------------------------------------------------------------

// Lanes(d) groups of 4:2:2 pixel order at p (4·Lanes(d) bytes).
template <Order422 kOrder, class D>
HWY_INLINE PairVecs<D> LoadGroups(D d, const uint8_t* p) {
  hn::Vec<D> b0, b1, b2, b3;
  hn::LoadInterleaved4(d, p, b0, b1, b2, b3);
  const hn::Vec<D> b[4] = {b0, b1, b2, b3};
  constexpr GroupBytes g = BytesOf(kOrder);
  return {b[g.y0], b[g.y1], b[g.cb], b[g.cr]};
}

template <Order422 kOrder, class D>
HWY_INLINE void StoreGroups(D d, const PairVecs<D>& v, uint8_t* p) {
  constexpr GroupBytes g = BytesOf(kOrder);
  hn::Vec<D> b[4] = {v.y0, v.y0, v.y0, v.y0};
  b[g.y0] = v.y0;
  b[g.y1] = v.y1;
  b[g.cb] = v.cb;
  b[g.cr] = v.cr;
  hn::StoreInterleaved4(b[0], b[1], b[2], b[3], d, p);
}

// Exchanges the two chroma samples of every pair.
template <class D>
HWY_INLINE PairVecs<D> SwapChroma(const PairVecs<D>& v) {
  return {v.y0, v.y1, v.cr, v.cb};
}

// Writes the bytes that store(q) writes at q (`bytes`, a multiple of Lanes(d)) to p: with
// non-temporal stores when kStream and p is aligned to the vector, else directly. Streaming
// writers leave the store fence to their kernel, after its last row.
template <bool kStream, class D, class Store>
HWY_INLINE void StoreMaybeStreaming(D d, uint8_t* p, std::size_t bytes, const Store& store) {
  if constexpr (kStream) {
    const std::size_t n = hn::Lanes(d);
    if ((reinterpret_cast<uintptr_t>(p) & (n - 1)) == 0) {
      alignas(64) uint8_t staged[4 * HWY_MAX_BYTES];
      store(staged);
      for (std::size_t k = 0; k < bytes; k += n) hn::Stream(hn::Load(d, staged + k), d, p + k);
      return;
    }
  }
  (void)d;
  (void)bytes;
  store(p);
}

// Runs body(std::true_type()) when stream, else body(std::false_type()): a kernel instantiated
// with and without streaming stores, chosen once per call.
template <class Body>
HWY_INLINE void WithStreaming(bool stream, const Body& body) {
  if (stream) {
    body(std::true_type());
  } else {
    body(std::false_type());
  }
}

// ---- Readers
// -------------------------------------------------------------------------------------

// A 4:2:2 pixel-order row.
template <Order422 kOrder>
struct GroupsIn {
  const uint8_t* p;
  template <class D>
  HWY_INLINE PairVecs<D> Load(D d, std::size_t k) const {
    return LoadGroups<kOrder>(d, p + 4 * k);
  }
  PairSamples Read(std::size_t k) const { return ReadGroup<kOrder>(p + 4 * k); }
};

// A luma row and one sample per pair in each of two chroma rows.
struct PlanesIn {
  const uint8_t *y, *cb, *cr;
  template <class D>
  HWY_INLINE PairVecs<D> Load(D d, std::size_t k) const {
    PairVecs<D> v;
    hn::LoadInterleaved2(d, y + 2 * k, v.y0, v.y1);
    v.cb = hn::LoadU(d, cb + k);
    v.cr = hn::LoadU(d, cr + k);
    return v;
  }
  PairSamples Read(std::size_t k) const { return {y[2 * k], y[2 * k + 1], cb[k], cr[k]}; }
};

// A luma row and a row of interleaved chroma pairs, Cb first.
struct TwoPlaneIn {
  const uint8_t *y, *cbcr;
  template <class D>
  HWY_INLINE PairVecs<D> Load(D d, std::size_t k) const {
    PairVecs<D> v;
    hn::LoadInterleaved2(d, y + 2 * k, v.y0, v.y1);
    hn::LoadInterleaved2(d, cbcr + 2 * k, v.cb, v.cr);
    return v;
  }
  PairSamples Read(std::size_t k) const {
    return {y[2 * k], y[2 * k + 1], cbcr[2 * k], cbcr[2 * k + 1]};
  }
};

// Chroma only: one sample per pair from each of two chroma rows (luma lanes are zero).
struct ChromaPlanesIn {
  const uint8_t *cb, *cr;
  template <class D>
  HWY_INLINE PairVecs<D> Load(D d, std::size_t k) const {
    return {hn::Zero(d), hn::Zero(d), hn::LoadU(d, cb + k), hn::LoadU(d, cr + k)};
  }
  PairSamples Read(std::size_t k) const { return {0, 0, cb[k], cr[k]}; }
};

// Chroma only: a row of interleaved pairs, Cb first.
struct ChromaPairsIn {
  const uint8_t* cbcr;
  template <class D>
  HWY_INLINE PairVecs<D> Load(D d, std::size_t k) const {
    PairVecs<D> v{hn::Zero(d), hn::Zero(d), hn::Zero(d), hn::Zero(d)};
    hn::LoadInterleaved2(d, cbcr + 2 * k, v.cb, v.cr);
    return v;
  }
  PairSamples Read(std::size_t k) const { return {0, 0, cbcr[2 * k], cbcr[2 * k + 1]}; }
};

// Any reader with its chroma samples exchanged.
template <class In>
struct SwappedIn {
  In in;
  template <class D>
  HWY_INLINE PairVecs<D> Load(D d, std::size_t k) const {
    return SwapChroma(in.Load(d, k));
  }
  PairSamples Read(std::size_t k) const { return ::zyl::SwapChroma(in.Read(k)); }
};

// ---- Writers
// -------------------------------------------------------------------------------------

// A 4:2:2 pixel-order row, streamed when kStream.
template <Order422 kOrder, bool kStream = false>
struct GroupsOut {
  uint8_t* p;
  template <class D>
  HWY_INLINE void Store(D d, std::size_t k, const PairVecs<D>& v) const {
    StoreMaybeStreaming<kStream>(d, p + 4 * k, 4 * hn::Lanes(d),
                                 [&](uint8_t* q) { StoreGroups<kOrder>(d, v, q); });
  }
  void Write(std::size_t k, PairSamples s) const { WriteGroup<kOrder>(p + 4 * k, s); }
};

// A luma row (the lower row of a 4:2:0 pair, whose chroma is dropped), streamed when kStream.
template <bool kStream = false>
struct LumaOut {
  uint8_t* y;
  template <class D>
  HWY_INLINE void Store(D d, std::size_t k, const PairVecs<D>& v) const {
    StoreMaybeStreaming<kStream>(d, y + 2 * k, 2 * hn::Lanes(d),
                                 [&](uint8_t* q) { hn::StoreInterleaved2(v.y0, v.y1, d, q); });
  }
  void Write(std::size_t k, PairSamples s) const {
    y[2 * k] = s.y0;
    y[2 * k + 1] = s.y1;
  }
};

// Chroma only: one sample per pair to each of two chroma rows.
struct ChromaPlanesOut {
  uint8_t *cb, *cr;
  template <class D>
  HWY_INLINE void Store(D d, std::size_t k, const PairVecs<D>& v) const {
    hn::StoreU(v.cb, d, cb + k);
    hn::StoreU(v.cr, d, cr + k);
  }
  void Write(std::size_t k, PairSamples s) const {
    cb[k] = s.cb;
    cr[k] = s.cr;
  }
};

// Chroma only: a row of interleaved pairs, Cb first.
struct ChromaPairsOut {
  uint8_t* cbcr;
  template <class D>
  HWY_INLINE void Store(D d, std::size_t k, const PairVecs<D>& v) const {
    hn::StoreInterleaved2(v.cb, v.cr, d, cbcr + 2 * k);
  }
  void Write(std::size_t k, PairSamples s) const {
    cbcr[2 * k] = s.cb;
    cbcr[2 * k + 1] = s.cr;
  }
};

// The chroma of the even pairs only (4:1:1 from 4:2:2: pairs 2m give the chroma of pixels
// 4m..4m+3), to two chroma rows or to one row of interleaved pairs. Vector blocks start at an
// even pair and hold an even number of pairs.
template <class D>
HWY_INLINE hn::Vec<hn::Half<D>> EvenLanes(D d, hn::Vec<D> v) {
  return hn::LowerHalf(hn::Half<D>(), hn::ConcatEven(d, v, v));
}

struct EvenChromaPlanesOut {
  uint8_t *cb, *cr;
  template <class D>
  HWY_INLINE void Store(D d, std::size_t k, const PairVecs<D>& v) const {
    const hn::Half<D> dh;
    hn::StoreU(EvenLanes(d, v.cb), dh, cb + k / 2);
    hn::StoreU(EvenLanes(d, v.cr), dh, cr + k / 2);
  }
  void Write(std::size_t k, PairSamples s) const {
    if (k % 2 != 0) return;
    cb[k / 2] = s.cb;
    cr[k / 2] = s.cr;
  }
};

template <bool kStream = false>
struct EvenChromaPairsOut {
  uint8_t* cbcr;
  template <class D>
  HWY_INLINE void Store(D d, std::size_t k, const PairVecs<D>& v) const {
    const hn::Half<D> dh;
    StoreMaybeStreaming<kStream>(d, cbcr + k, hn::Lanes(d), [&](uint8_t* q) {
      hn::StoreInterleaved2(EvenLanes(d, v.cb), EvenLanes(d, v.cr), dh, q);
    });
  }
  void Write(std::size_t k, PairSamples s) const {
    if (k % 2 != 0) return;
    cbcr[k] = s.cb;
    cbcr[k + 1] = s.cr;
  }
};

// Two writers fed the same pairs (a luma row and chroma rows of another layout).
template <class A, class B>
struct BothOut {
  A a;
  B b;
  template <class D>
  HWY_INLINE void Store(D d, std::size_t k, const PairVecs<D>& v) const {
    a.Store(d, k, v);
    b.Store(d, k, v);
  }
  void Write(std::size_t k, PairSamples s) const {
    a.Write(k, s);
    b.Write(k, s);
  }
};
template <class A, class B>
HWY_INLINE BothOut<A, B> Both(A a, B b) {
  return {a, b};
}

// ---- The pair-row driver ---------------------------------------------------------------------

template <class In, class Out>
struct PairMover {
  In in;
  Out out;
  template <class D>
  HWY_INLINE void operator()(D d, std::size_t k) const {
    out.Store(d, k, in.Load(d, k));
  }
};

// Moves `pairs` pixel pairs from `in` to `out`: whole vectors of at least 8 pairs (widest
// first), then single pairs by the scalar rule.
template <class In, class Out>
HWY_INLINE void ForEachPair(std::size_t pairs, const In& in, const Out& out) {
  PairMover<In, Out> mover{in, out};
  std::size_t k = 0;
  ForEachBlock<8>(hn::ScalableTag<uint8_t>(), k, pairs & ~std::size_t{7}, mover);
  for (; k < pairs; ++k) out.Write(k, in.Read(k));
}

// ---- Byte permutations within 4-byte groups --------------------------------------------------

// The 4:2:2 byte orders into one another: destination byte b of every group is source byte
// kFrom[b]; a byte shuffle within each 16-byte block. `bytes` is a multiple of 4.
template <bool kStream>
HWY_INLINE void PermuteGroupsRow(const uint8_t* src, uint8_t* dst, std::size_t bytes,
                                 const uint8_t (&from)[4]) {
  const hn::ScalableTag<uint8_t> d;
  const std::size_t n = hn::Lanes(d);
  alignas(16) uint8_t table[16];
  for (int i = 0; i < 16; ++i) table[i] = static_cast<uint8_t>((i & ~3) + from[i & 3]);
  const auto shuffle = hn::LoadDup128(d, table);
  std::size_t x = 0;
  for (; x + n <= bytes; x += n) {
    const auto v = hn::TableLookupBytes(hn::LoadU(d, src + x), shuffle);
    if constexpr (kStream) {
      if ((reinterpret_cast<uintptr_t>(dst + x) & (n - 1)) == 0) {
        hn::Stream(v, d, dst + x);
        continue;
      }
    }
    hn::StoreU(v, d, dst + x);
  }
  const hn::FixedTag<uint8_t, 16> d16;
  const auto shuffle16 = hn::Load(d16, table);
  for (; x + 16 <= bytes; x += 16) {
    hn::StoreU(hn::TableLookupBytes(hn::LoadU(d16, src + x), shuffle16), d16, dst + x);
  }
  for (; x < bytes; x += 4) {
    uint8_t g[4];
    for (int b = 0; b < 4; ++b) g[b] = src[x + from[b]];
    for (int b = 0; b < 4; ++b) dst[x + b] = g[b];
  }
}

}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#endif  // include guard
