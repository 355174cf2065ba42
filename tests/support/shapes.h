// The shapes of the built exports, from the export list: how each export's source and
// destination images lie in memory, and one generic way to call every export whose images have a
// standard shape. The guarded sweep, the benchmarks and the Windows calling-convention test take
// their cases from here, so a family that builds an export with a standard shape gets all three
// by writing the shapes on its line of the list.
//
// Header only and free of GoogleTest, so that the benchmarks can use it too.
#ifndef ZYLCC_TESTS_SUPPORT_SHAPES_H_
#define ZYLCC_TESTS_SUPPORT_SHAPES_H_

#include <cstddef>
#include <type_traits>

#include "zylcc.h"

namespace zyl::test {

// The shape tokens of the export list.
enum class Shape { None, Custom, C1, C2, C3, C4, AC4, P3, P4 };

// Whether a shape is one of the standard image shapes (pixel order or planes).
constexpr bool IsImage(Shape s) { return s != Shape::None && s != Shape::Custom; }
constexpr bool IsPlanar(Shape s) { return s == Shape::P3 || s == Shape::P4; }
// Planes of an image of this shape (1 for pixel order).
constexpr int PlaneCount(Shape s) {
  return s == Shape::P3 ? 3 : s == Shape::P4 ? 4 : IsImage(s) ? 1 : 0;
}
// Elements a pixel in each plane.
constexpr int ElementsPerPixel(Shape s) {
  switch (s) {
    case Shape::C1: return 1;
    case Shape::C2: return 2;
    case Shape::C3: return 3;
    case Shape::C4: return 4;
    case Shape::AC4: return 4;
    case Shape::P3: return 1;
    case Shape::P4: return 1;
    default: return 0;
  }
}
constexpr const char* ShapeName(Shape s) {
  switch (s) {
    case Shape::None: return "None";
    case Shape::Custom: return "Custom";
    case Shape::C1: return "C1";
    case Shape::C2: return "C2";
    case Shape::C3: return "C3";
    case Shape::C4: return "C4";
    case Shape::AC4: return "AC4";
    case Shape::P3: return "P3";
    case Shape::P4: return "P4";
  }
  return "?";
}

// Every export of a standard shape called one way: the plane pointers of each side (one for
// pixel order), the byte steps, the size, and the alpha value (converted to the export's alpha
// type; ignored by exports without one).
using GenericCall = Status (*)(const void* const* src, int srcStep, void* const* dst,
                               int dstStep, ImageSize size, double alpha);

namespace detail {

// The standard image prototype: Status(source, int, destination, int, ImageSize[, alpha]), a
// side being `const T*` / `T*` (pixel order) or `const T* const*` / `T* const*` (planes).
template <typename F>
struct ImagePrototype {
  static constexpr bool kFits = false;
};
template <typename S, typename D, typename... Rest>
struct ImagePrototypeArgs {
  static constexpr bool kFits = false;
};
template <typename S, typename D>
struct ImagePrototypeArgs<S, D> {
  static constexpr bool kFits = true;
  static constexpr bool kAlpha = false;
  using Alpha = double;
};
template <typename S, typename D, typename A>
struct ImagePrototypeArgs<S, D, A> {
  static constexpr bool kFits = std::is_arithmetic_v<A>;
  static constexpr bool kAlpha = true;
  using Alpha = A;
};
template <typename S, typename D, typename... Rest>
struct ImagePrototype<Status(S, int, D, int, ImageSize, Rest...)> : ImagePrototypeArgs<S, D, Rest...> {
  using Src = S;
  using Dst = D;
};
#if defined(_WIN32) && defined(__i386__)
template <typename S, typename D, typename... Rest>
struct ImagePrototype<Status __attribute__((stdcall)) (S, int, D, int, ImageSize, Rest...)>
    : ImagePrototypeArgs<S, D, Rest...> {
  using Src = S;
  using Dst = D;
};
#endif

// T* or T* const* -> (element type, planar?).
template <typename P>
struct Side {
  static constexpr bool kKnown = false;
};
template <typename T>
struct Side<T*> {
  static constexpr bool kKnown = !std::is_pointer_v<std::remove_const_t<T>>;
  static constexpr bool kPlanar = false;
  using Element = std::remove_const_t<T>;
};
template <typename T>
struct Side<T* const*> {
  static constexpr bool kKnown = true;
  static constexpr bool kPlanar = true;
  using Element = std::remove_const_t<T>;
};

template <auto kFn>
Status CallGeneric(const void* const* src, int srcStep, void* const* dst, int dstStep,
                   ImageSize size, double alpha) {
  using P = ImagePrototype<std::remove_pointer_t<decltype(kFn)>>;
  using S = typename P::Src;
  using D = typename P::Dst;
  S s;
  D d;
  if constexpr (Side<S>::kPlanar) {
    s = reinterpret_cast<S>(src);
  } else {
    s = static_cast<S>(src[0]);
  }
  if constexpr (Side<D>::kPlanar) {
    d = reinterpret_cast<D>(dst);
  } else {
    d = static_cast<D>(dst[0]);
  }
  if constexpr (P::kAlpha) {
    return kFn(s, srcStep, d, dstStep, size, static_cast<typename P::Alpha>(alpha));
  } else {
    (void)alpha;
    return kFn(s, srcStep, d, dstStep, size);
  }
}

}  // namespace detail

// One built export as the generic programs see it.
struct ExportShape {
  const char* name;
  int subsystem;
  Shape src, dst;
  int srcElementBytes, dstElementBytes;  // 0 unless both shapes are standard
  bool hasAlpha;
  GenericCall call;  // null unless both shapes are standard
};

namespace detail {

template <auto kFn, Shape kSrc, Shape kDst>
constexpr ExportShape MakeExportShape(const char* name, int subsystem) {
  if constexpr (IsImage(kSrc) && IsImage(kDst)) {
    using P = ImagePrototype<std::remove_pointer_t<decltype(kFn)>>;
    static_assert(P::kFits, "an export with standard shapes has the standard image prototype");
    using S = Side<typename P::Src>;
    using D = Side<typename P::Dst>;
    static_assert(S::kKnown && D::kKnown, "image sides are element or plane-array pointers");
    static_assert(S::kPlanar == IsPlanar(kSrc), "the source shape disagrees with the prototype");
    static_assert(D::kPlanar == IsPlanar(kDst),
                  "the destination shape disagrees with the prototype");
    return {name,
            subsystem,
            kSrc,
            kDst,
            static_cast<int>(sizeof(typename S::Element)),
            static_cast<int>(sizeof(typename D::Element)),
            P::kAlpha,
            &CallGeneric<kFn>};
  } else {
    return {name, subsystem, kSrc, kDst, 0, 0, false, nullptr};
  }
}

}  // namespace detail

// Every built export, in ordinal order.
inline const ExportShape kExportShapes[] = {
#define ZYL_BUILT(ordinal, prefix, stem, subsystem, slots, srcShape, dstShape)              \
  detail::MakeExportShape<&::prefix##stem, Shape::srcShape, Shape::dstShape>(#prefix #stem, \
                                                                             subsystem),
#define ZYL_PENDING(ordinal, prefix, stem, subsystem, slots)
#include "frame/export_list.inc"
#undef ZYL_BUILT
#undef ZYL_PENDING
};

// The entry for a built export's name, or null.
inline const ExportShape* FindExportShape(const char* name) {
  for (const ExportShape& e : kExportShapes) {
    const char* a = e.name;
    const char* b = name;
    while (*a != '\0' && *a == *b) ++a, ++b;
    if (*a == *b) return &e;
  }
  return nullptr;
}

}  // namespace zyl::test

#endif  // ZYLCC_TESTS_SUPPORT_SHAPES_H_
