// Saved games ("*.bwk"); the saved-games work fills these in.

#include "Form1.h"

void TForm1::Laden1Click() {}

void TForm1::Speichern1Click() {}
