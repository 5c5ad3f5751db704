#include "Main.h"

namespace vialwright {

void TForm1::GenerateBtnClick() { GeneratePotions(); }
void TForm1::NumGenerateEditChange() {}
void TForm1::GeneratePotions() {}
void TForm1::setUpGenerationControls() {}

} // namespace vialwright
