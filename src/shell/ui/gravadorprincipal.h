#pragma once
// The main window's side of the recorder flows: the exam summary shown
// before a recorder is programmed, the analysis sheet shown after a
// download, and the "Inicializar Gravador" and "Importar Medidas" items.
// app/main.cpp calls LigaGravadorPrincipal once the window exists.
class TpFrmInformacaoExame;
class TpFrmPrincipal;
struct TResumoExame;

void PreencheInformacaoExame(TpFrmInformacaoExame& janela, const TResumoExame& resumo);
void LigaGravadorPrincipal(TpFrmPrincipal& janela);
