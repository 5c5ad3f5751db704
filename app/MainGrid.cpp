#include "Main.h"

namespace vialwright {

void TForm1::TypeGridSetEditText() {}
void TForm1::EditCheckClick() {}
void TForm1::FillTypeGrid() {}
void TForm1::setUpTypeGrid() {}

} // namespace vialwright
