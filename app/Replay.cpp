// The replay of the recorded game; the saved-games work fills these in.

#include "Form1.h"

void TForm1::Wiederholung1Click() {}

void TForm1::Wiederholungbeenden1Click() {}

void TForm1::Timer1Timer() {}
