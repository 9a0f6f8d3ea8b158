// The move log saved to a file and printed; the saved-games work fills these in.

#include "Form1.h"

void TForm1::Zgeprotokollieren1Click() {}

void TForm1::Protokolldrucken1Click() {}
