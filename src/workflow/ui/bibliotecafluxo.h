#pragma once
// The stock-text library dialog lives in a window library above the
// workflow's; the program hands its opener over at start (app/main.cpp).
#include <functional>

class QWidget;

namespace bibliotecafluxo {

// Shows the library of stock texts of 'tipo' (0-5) modally over 'pai'.
using TAbreBiblioteca = std::function<void(int tipo, QWidget* pai)>;

void AjustaAbertura(TAbreBiblioteca abre);
bool Disponivel();
// Opens the library when an opener was handed over; false otherwise.
bool Abre(int tipo, QWidget* pai);

} // namespace bibliotecafluxo
