#pragma once
// The import half every recorder dialog shares: find the exam the recorder
// names (or let the user choose another), open it, ask before replacing its
// readings, then hand each reading to the exam. Each dialog gives its own
// texts.
#include "platform/datahora.h"

#include <QByteArray>
#include <QString>
#include <functional>

class TDestinoGravador;

struct TTextosImportacao {
    QString perguntaNaoEncontrado = QStringLiteral(
        "Paciente ou exame não encontrado.\nDeseja importar as medidas para um outro Paciente ou Exame ?");
    QString tituloNaoEncontrado = QStringLiteral("Pressoria");
    QString fimNaoEncontrado = QStringLiteral("Paciente e/ou exame não encontrado.");
    // Yes to another exam, then no choice made; empty: fimNaoEncontrado.
    QString fimSemEscolha;
    QString perguntaSubstituir = QStringLiteral(
        "O exame selecionado já possui medidas.\nTodas as medidas exceto as de consultório serão excluidas.\n"
        "Deseja continuar a importação das novas medidas?");
    QString tituloSubstituir = QStringLiteral("Atenção");
    QString fimCancelada = QStringLiteral("Importação cancelada.");
};

class TImportacaoGravador {
public:
    enum TResultado { Pronto, NaoEncontrado, Cancelado };
    // The steps of PreparaExame a dialog may show while they run.
    enum TEtapa { AbrindoExame, VerificandoMedidas };
    using TAvisoEtapa = std::function<void(TEtapa)>;

    explicit TImportacaoGravador(TDestinoGravador* destino, TTextosImportacao textos = {});
    // Told as each step starts.
    void AjustaAvisoEtapa(TAvisoEtapa aviso) { m_avisoEtapa = std::move(aviso); }

    // Looks the patient and the exam up in the data module (by the context's
    // current exam kind); when either is missing asks whether to import into
    // another one and, on Yes, offers the chooser. Then opens the exam and,
    // when it has readings, asks before removing them. Pronto: readings may
    // be added; otherwise TextoFinal() says why not and the exam is as it was.
    TResultado PreparaExame(int idPaciente, int idExame);
    QString TextoFinal() const { return m_textoFinal; }
    // The ids of the exam opened (the chosen ones after the chooser).
    int PegaIdPaciente() const { return m_idPaciente; }
    int PegaIdExame() const { return m_idExame; }

    // One reading for the open exam.
    void AdicionaMedida(TDateTime dataHora, int pas, int pad, int fc, int pam, int pp, const QString& nota,
                        const QString& tipo, const QByteArray& formaDeOnda = QByteArray(), bool mam = false,
                        bool consultorio = false, bool arritmia = false);

private:
    static bool ExameExiste(int idPaciente, int idExame);

    TDestinoGravador* m_destino;
    TTextosImportacao m_textos;
    TAvisoEtapa m_avisoEtapa;
    QString m_textoFinal;
    int m_idPaciente = 0;
    int m_idExame = 0;
};
