#pragma once
// Seam for the modal message boxes the domain code shows: the program
// installs a QMessageBox-based presenter; tests install a recorder.
#include <QString>
#include <exception>
#include <functional>

enum class TIconeMensagem { Nenhum, Informacao, Exclamacao, Erro, Pergunta };

enum TBotaoMensagem : int {
    BotaoOk = 1,
    BotaoCancelar = 2,
    BotaoSim = 4,
    BotaoNao = 8,
};

// 'padrao' is the button Enter presses (a TBotaoMensagem value), 0 for the
// box's own choice.
using TApresentadorMensagem = std::function<int(const QString& texto, const QString& titulo, TIconeMensagem icone,
                                                int botoes, int padrao)>;

// Answers the button pressed (a TBotaoMensagem value).
int MostraMensagem(const QString& texto, const QString& titulo, TIconeMensagem icone, int botoes = BotaoOk,
                   int padrao = 0);
void AjustaApresentadorMensagem(TApresentadorMensagem apresentador);
// The program's box for an error nobody else caught: its text in an error
// box captioned "Pressoria".
void MostraExcecao(const std::exception& e);

// The application is told to end (after the current event).
void SolicitaTerminoAplicacao();
bool TerminoSolicitado();
void AjustaTerminoSolicitado(bool valor);
