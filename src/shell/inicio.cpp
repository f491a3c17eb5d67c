/*
 * Start-up helpers that work only on their arguments: one rebuilds the exam path from the command
 * line, the other judges screen width and date format.
 */
#include "shell/inicio.h"

QString CaminhoExameLinhaComando(const QStringList& argumentos)
{
    QString caminho = argumentos.join(u' ');
    // The size test keeps a lone quote from counting as both ends, which would give mid a length
    // of -1. One outer pair goes; inner quotes stay.
    if (caminho.size() >= 2 && caminho.front() == u'"' && caminho.back() == u'"')
        caminho = caminho.mid(1, caminho.size() - 2);
    return caminho;
}

TVerificacaoInicio VerificaAmbienteInicio(int larguraTela, const QString& formatoDataCurta)
{
    TVerificacaoInicio r;
    if (larguraTela < 1024) {
        r.aprovado = false;
        r.titulo = QStringLiteral("Atenção!");
        r.mensagem = QStringLiteral("O Pressoria foi feito para ser executado na resolução mínima de 1024x768 e 256 "
                                    "cores.\nFavor alterar as configurações de vídeo do seu computador.");
    } else if (formatoDataCurta.toUpper() != QLatin1String("DD/MM/YYYY")) {
        r.aprovado = false;
        r.titulo = QStringLiteral("Antenção!");
        r.mensagem = QStringLiteral("O Pressoria foi feito para ser executado com o formato de data DD/MM/YYYY.\n"
                                    "Favor alterar as configurações de data do seu computador.");
    }
    return r;
}
