#pragma once
// Hourly means of one calendar day of an ambulatory exam: per hour the
// number of readings, the truncated mean PAS and PAD, and their class
// against the limits of the period covering the hour.
#include "platform/datahora.h"
#include "store/persistencia.h"

#include <QByteArray>
#include <QString>
#include <array>

class TExameMRPA;
class TMedida;

class TMediaHorariaPersistente : public TObjetoPersistente {
public:
    explicit TMediaHorariaPersistente(TExameMRPA* exame) : m_exame(exame) {}
    TExameMRPA* PegaExame() const { return m_exame; }

protected:
    // Rows are children of the exam row: they run in the exam's transaction.
    void Carrega(int id) override;
    void CarregaDoDataSet(const db::TRegistro& registro) override;
    void Insere() override;
    void Atualiza(int id) override;
    void Exclui(int id) override;
    TExameMRPA* m_exame;

private:
    void GravaLinha(bool insere, int id);
    void Le(const db::TRegistro& r);
};

class TMediaHoraria : public TMediaHorariaPersistente {
public:
    static constexpr int kHoras = 24;
    using TVetor = std::array<qint32, kHoras>;
    enum TClasse { NaoClassificado = 0, Acima = 1, Abaixo = 2, Normal = 3 };
    struct Horarios {
        QString inicio, fim;
    };

    explicit TMediaHoraria(TExameMRPA* exame);

    TDateTime PegaDia() const { return m_dia; }
    void AjustaDia(TDateTime dia);
    int PegaNroMedidas(int h) const { return m_nroMedidas[h]; }
    int PegaMediaPAS(int h) const { return m_mediaPAS[h]; }
    int PegaMediaPAD(int h) const { return m_mediaPAD[h]; }
    int PegaClassificacaoPAS(int h) const { return m_classePAS[h]; }
    int PegaClassificacaoPAD(int h) const { return m_classePAD[h]; }
    void AjustaClassificacaoPAS(int h, int classe);
    void AjustaClassificacaoPAD(int h, int classe);
    QString PegaInicioHorario(int h) const { return m_horarios[h].inicio; }
    QString PegaFimHorario(int h) const { return m_horarios[h].fim; }

    const TVetor& PegaNroMedidasVetor() const { return m_nroMedidas; }
    const TVetor& PegaMediasPASVetor() const { return m_mediaPAS; }
    const TVetor& PegaClassificacoesPASVetor() const { return m_classePAS; }
    const TVetor& PegaMediasPADVetor() const { return m_mediaPAD; }
    const TVetor& PegaClassificacoesPADVetor() const { return m_classePAD; }
    // 96 bytes: 24 little-endian 32-bit integers (shorter input reads as zeros).
    void CarregaNroMedidas(const QByteArray& dados);
    void CarregaMediasPAS(const QByteArray& dados);
    void CarregaClassificacoesPAS(const QByteArray& dados);
    void CarregaMediasPAD(const QByteArray& dados);
    void CarregaClassificacoesPAD(const QByteArray& dados);
    static QByteArray VetorParaBytes(const TVetor& vetor);

    void AdicionaMedida(const TMedida& medida);
    // Takes every value of 'outra' (the same day computed again); the row
    // is marked modified only when a stored value differs.
    void AssumeValores(const TMediaHoraria& outra);
    // A reading belongs to the slot of its time of day truncated to the
    // minute: a slot runs from hh:00:00 to hh:59:59.999.
    static bool EstaNoHorario(const QString& inicio, const QString& fim, TDateTime t);

private:
    void CarregaVetor(TVetor& vetor, const QByteArray& dados);

    TDateTime m_dia = 0;
    TVetor m_nroMedidas{}, m_somaPAS{}, m_mediaPAS{}, m_classePAS{}, m_somaPAD{}, m_mediaPAD{}, m_classePAD{};
    std::array<Horarios, kHoras> m_horarios;
};

// Minute of the day of a time (seconds dropped), 0 to 1439.
int MinutoDoDia(TDateTime t);
// Minute of the day of an "hh:mm" text; -1 when malformed.
int MinutoDoTexto(const QString& hhmm);
