// Arithmetic between two spectrum windows: the operation the commands name,
// the point-by-point combination, and the procedure that replaces a window's
// spectrum by it (for page 8x and a series).
#pragma once
#include <span>

namespace sorvan {

enum class ArithmeticOperation { Add, Subtract, Multiply, Divide, None };

// The operation named by ArithmeticOperationName (MessageTexts 21 to 24);
// None for any other text.
ArithmeticOperation CurrentArithmeticOperation();

// result_i := b_i op a_i for i = 1..n (element 0 unused). Where a division
// meets a_i = 0 the point keeps `unchanged`[i], the named window's own value.
void CombineSpectra(ArithmeticOperation op, std::span<const double> a, std::span<const double> b,
                    std::span<const double> unchanged, std::span<double> result);

// Only windows 1..kHighestOtherWindow can be named as the other window.
inline constexpr int kHighestOtherWindow = 30;

// Interactive (BatchMode 0): combines window w with window OtherWindow and
// stores the result in OtherWindow. Batch: combines the series template with
// w and stores the result in w. True when something was computed; an other
// window outside 1..30, a closed window, w itself or a window with another
// point count changes nothing.
bool ApplyWindowArithmetic(int w);

}  // namespace sorvan
