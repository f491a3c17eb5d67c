#pragma once
// The recorder call-backs over a real TExameMRPA read from the test
// database, doing what the exam controller does with them, and recording
// the order they came in.
#include "recorders/destinogravador.h"

#include <QStringList>
#include <memory>
#include <vector>

class TExameMRPA;

class TDestinoExameTeste : public TDestinoGravador {
public:
    TDestinoExameTeste();
    ~TDestinoExameTeste() override;

    bool AbreExameDoPaciente(int idPaciente, int idExame) override;
    bool TemMedidas() override;
    void ApagaMedidasDoGravador() override;
    void AdicionaMedidaGravador(TDateTime dataHora, int pas, int pad, int fc, int pam, int pp, bool mam,
                                bool consultorio, bool arritmia, const QString& obs, const QString& tipo,
                                const QByteArray& formaDeOnda) override;
    void AjustaGravador(const QString& gravador) override;
    void AjustaFirmware(const QString& firmware) override;
    void RecalculaExame() override;
    void TerminouLeituraGravador() override;
    int ProgramaHorariosABPM(std::span<TMedidaAgendada> listaMedidas) override;

    // The open exam (null until a download opens one).
    TExameMRPA* Exame() const { return m_exame.get(); }
    // An exam opened by the test itself (the programming flow works on it).
    void AjustaExame(std::unique_ptr<TExameMRPA> exame);

    // The schedule ProgramaHorariosABPM writes; its count is answered even
    // when it does not fit.
    std::vector<TMedidaAgendada> agenda;
    int quantidadeAgenda = -1; // -1: agenda.size()
    // Call names in order ("AdicionaMedidaGravador" once per reading).
    QStringList chamadas;

private:
    std::unique_ptr<TExameMRPA> m_exame;
};

// A schedule entry at a date-time.
TMedidaAgendada Agendada(int ano, int mes, int dia, int hora, int minuto);
