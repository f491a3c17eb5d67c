#pragma once
// Lefts of "Ok_F8", "Relatórios" and "Cancelar" on the report-text page's
// bottom bar of width 'largura' (the analysis pages' rule). Kept apart from
// the page: the rule's header and the main window's services name the
// analysis pages alike.
#include <array>

std::array<int, 3> PosicoesBarraLaudo(int largura, int larguraOkF8);

// Widths of the phrase tree, the report-text editor and the variable list
// across a page 'largura' wide: the editor, where the report is written,
// takes half of it, more than either of the others.
std::array<int, 3> LargurasColunasLaudo(int largura);
