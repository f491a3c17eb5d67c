#pragma once
// One blood-pressure reading of an ambulatory or home exam (table MEDIDAS),
// saved and deleted with its exam.
#include "store/persistencia.h"

#include <QByteArray>
#include <QString>
#include <optional>

class TMedida;

class TMedidaPersistente : public TObjetoPersistente {
public:
    explicit TMedidaPersistente(TMedida* medida) : m_medida(medida) {}

protected:
    void Carrega(int id) override;
    void CarregaDoDataSet(const db::TRegistro& registro) override;
    void Insere() override;
    void Atualiza(int id) override;
    void Exclui(int id) override;

private:
    void ConfereValores() const;
    // The waveform as written: exactly PegaTamanhoFormaDeOnda bytes, or empty.
    QByteArray FormaDeOndaParaGravar() const;
    TMedida* m_medida;
};

class TMedida : public TMedidaPersistente {
public:
    // 'exame' is the exam whose collection holds the reading (not owned);
    // its identifier at the time of the insert is written as IDEXAME.
    explicit TMedida(TObjetoPersistente* exame = nullptr) : TMedidaPersistente(this), m_exame(exame) {}

    TObjetoPersistente* PegaExame() const { return m_exame; }

    TDateTime PegaDataHora() const { return m_dataHora; }
    void AjustaDataHora(TDateTime v) { Muda(m_dataHora, v); }
    int PegaPAS() const { return m_pas; }
    void AjustaPAS(int v) { Muda(m_pas, v); }
    int PegaPAD() const { return m_pad; }
    void AjustaPAD(int v) { Muda(m_pad, v); }
    int PegaFC() const { return m_fc; }
    void AjustaFC(int v) { Muda(m_fc, v); }
    int PegaPP() const { return m_pp; }
    void AjustaPP(int v) { Muda(m_pp, v); }
    int PegaMAP() const { return m_map; }
    void AjustaMAP(int v) { Muda(m_map, v); }
    bool PegaMAM() const { return m_mam; }
    void AjustaMAM(bool v) { Muda(m_mam, v); }
    bool PegaConsultorio() const { return m_consultorio; }
    void AjustaConsultorio(bool v) { Muda(m_consultorio, v); }
    bool PegaArritmia() const { return m_arritmia; }
    void AjustaArritmia(bool v) { Muda(m_arritmia, v); }
    bool PegaEstatisticas() const { return m_estatisticas; }
    void AjustaEstatisticas(bool v) { Muda(m_estatisticas, v); }
    QString PegaObs() const { return m_obs; }
    void AjustaObs(const QString& v) { Muda(m_obs, v); }
    QString PegaTipo() const { return m_tipo; }
    void AjustaTipo(const QString& v) { Muda(m_tipo, v); }

    // The raw waveform bytes, or none.
    const std::optional<QByteArray>& PegaFormaDeOnda() const { return m_formaDeOnda; }
    // 16 bytes when the status text contains "Cancelada" or "Falha", else
    // 3088; worked out from the status text as it is now.
    int PegaTamanhoFormaDeOnda() const;
    // Keeps PegaTamanhoFormaDeOnda bytes of the given buffer (a shorter one is
    // completed with zeros); none drops the waveform held.
    void AjustaFormaDeOnda(const std::optional<QByteArray>& bytes);

private:
    TObjetoPersistente* m_exame;
    TDateTime m_dataHora = 0;
    int m_pas = 0;
    int m_pad = 0;
    int m_fc = 0;
    int m_pp = 0;
    int m_map = 0;
    bool m_mam = false;
    bool m_consultorio = false;
    bool m_arritmia = false;
    bool m_estatisticas = false;
    QString m_obs;
    QString m_tipo;
    std::optional<QByteArray> m_formaDeOnda;
};

// Three-way comparison by date and time, for Ordena on an exam's readings.
int ComparaMedidasPorDataHora(TObjetoPersistente* primeira, TObjetoPersistente* segunda);
