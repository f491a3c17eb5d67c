#pragma once
// The settings object: one per run, made and owned by the application
// context. It owns the five master lists (profiles, users without "Remoto",
// protocols, periods, period types) and every object in them, removed ones
// included; the entities find profiles, protocols, periods and types here.
//
// Settings live in three places: the CONFIG row (one row, ID 1), the
// workstation's settings store (key "Software\Velantis\Pressoria") and the
// master tables behind the lists. Loading reads all three; saving writes the
// row and the store together (only when a property changed), then the lists.
#include "store/limites.h"
#include "store/persistencia.h"
#include "store/propriedade.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class TConfiguracao;
class TPerfilDeUsuario;
class TPeriodo;
class TProtocoloMRPA;
class TTipoPeriodo;
class TUsuario;

class TConfiguracaoPersistente : public TObjetoPersistente {
public:
    explicit TConfiguracaoPersistente(TConfiguracao* configuracao);
    ~TConfiguracaoPersistente() override;

    // A user read from the database by one column ("ID", "NOME" or "IDENT",
    // never a caller's text), or null. The object is not put in the user
    // list; the settings object keeps it alive for the rest of the run.
    TUsuario* PegaUsuarioDoBanco(const QString& coluna, const QString& valor);

    // Adds the rows another program stored since the load; items already
    // held (with their unsaved changes) and removed ones are left alone.
    void AtualizaListas();
    void AtualizaTiposPeriodos();
    void AtualizaPeriodos();
    void AtualizaProtocolos();
    void AtualizaPerfis();
    void AtualizaUsuarios();

    // The workstation's settings (settings store). A missing or unreadable
    // value gives its default; writing raises when the store cannot be written.
    void LeRegistro();
    void GravaRegistro();

protected:
    // Row 1, the lists and the store; on a database without the row, the
    // first start (factory values, saved at once and loaded again).
    void Carrega(int id) override;
    void Insere() override;
    void Atualiza(int id) override;
    // The lists, in the order their items refer to each other.
    void AposGravar() override;

    void CarregaTiposPeriodos();
    void CarregaPeriodos();
    void CarregaProtocolos();
    void CarregaPerfis();
    void CarregaUsuarios();

    // Whether the workstation's store holds the value ("Geral\\MRPA", "ApagarDadosMonitor").
    static bool ValorNoRegistro(const QString& secao, const QString& nome);

    TConfiguracao* m_configuracao;

private:
    // Reads the row into the properties; false when there is none.
    bool LeLinha(int id);
    void GravaLinha(const QString& sql, bool insere);
    void PrimeiraExecucao();
    void ConfereReferencias() const;

    std::vector<std::unique_ptr<TUsuario>> m_usuariosDoBanco;
};

class TConfiguracao : public TConfiguracaoPersistente {
public:
    TConfiguracao();
    ~TConfiguracao() override;
    TConfiguracao(const TConfiguracao&) = delete;
    TConfiguracao& operator=(const TConfiguracao&) = delete;

    TColecaoDeObjetosPersistentes Perfis;        // TPerfilDeUsuario
    TColecaoDeObjetosPersistentes Usuarios;      // TUsuario
    TColecaoDeObjetosPersistentes Protocolos;    // TProtocoloMRPA
    TColecaoDeObjetosPersistentes Periodos;      // TPeriodo
    TColecaoDeObjetosPersistentes TiposPeriodos; // TTipoPeriodo

    // Finders: the first live item that matches, or null. Names compare
    // byte for byte (case and blanks count).
    TPerfilDeUsuario* PegaPerfilPorId(int id) const;
    TProtocoloMRPA* PegaProtocoloPorId(int id) const;
    TPeriodo* PegaPeriodoPorId(int id) const;
    TTipoPeriodo* PegaTipoPeriodoPorId(int id) const;
    TProtocoloMRPA* PegaProtocoloPorNome(const QString& nome) const;
    TPeriodo* PegaPeriodoPorNome(const QString& nome) const;
    TTipoPeriodo* PegaTipoPeriodoPorNome(const QString& nome) const;
    // Users: from the list, else from the database (a user outside the list,
    // such as "Remoto"). A negative identifier goes to the database at once.
    TUsuario* PegaUsuarioPorId(int id);
    TUsuario* PegaUsuarioPorNome(const QString& nome);
    // The stored login is trimmed for the comparison, the given text is not.
    TUsuario* PegaUsuarioPorIdent(const QString& ident);

    // The defaults by identifier; null when the identifier names nothing.
    TProtocoloMRPA* PegaProtocoloPadrao() const { return PegaProtocoloPorId(m_idProtocoloPadrao); }
    TProtocoloMRPA* PegaProtocoloPadraoMAPA() const { return PegaProtocoloPorId(m_idProtocoloPadraoMAPA); }
    TUsuario* PegaUsuarioPadrao() { return PegaUsuarioPorId(m_idUsuarioPadrao); }
    TUsuario* PegaResponsavelPadrao() { return PegaUsuarioPorId(m_idResponsavelPadrao); }

    // List operations. Adiciona... makes the object, fills it through its
    // setters, appends it to the live part and answers it; Remove... moves
    // it to the removed tail (its row goes at the next save).
    TPerfilDeUsuario* AdicionaPerfil(const QString& designacao, int privilegios);
    // 'assinatura' is the signature picture's file bytes; empty for none.
    TUsuario* AdicionaUsuario(const QString& nome, const QString& crm, const QString& ident, const QString& senha,
                              TPerfilDeUsuario* perfil, const QByteArray& assinatura = QByteArray());
    TProtocoloMRPA* AdicionaProtocolo(const QString& nome, int tipoExame, int duracao, int tipoDuracao,
                                      int duracaoDescarte, int tipoDuracaoDescarte, int gravador,
                                      bool efetuarDesenco, bool unificarPeriodos, const QString& observacoes);
    TPeriodo* AdicionaPeriodo(const QString& nome, TTipoPeriodo* tipo, const QString& horaInicial,
                              const QString& horaFinal, int intervalo, bool bip);
    TTipoPeriodo* AdicionaTipoPeriodo(const QString& nome, int tipo, const TLimites& limites);
    int PreencheProtocolo(TProtocoloMRPA* protocolo, const QString& nome, int duracao, int tipoDuracao,
                          int duracaoDescarte, int tipoDuracaoDescarte, int gravador, bool efetuarDesenco,
                          bool unificarPeriodos, const QString& observacoes);
    int PreenchePeriodo(TPeriodo* periodo, const QString& nome, TTipoPeriodo* tipo, const QString& horaInicial,
                        const QString& horaFinal, int intervalo, bool bip);
    int PreencheTipoPeriodo(TTipoPeriodo* tipoPeriodo, const QString& nome, int tipo, const TLimites& limites);
    bool RemovePerfil(TPerfilDeUsuario* perfil);
    bool RemoveUsuario(TUsuario* usuario);
    bool RemoveProtocolo(TProtocoloMRPA* protocolo);
    bool RemovePeriodo(TPeriodo* periodo);
    bool RemoveTipoPeriodo(TTipoPeriodo* tipo);

    // Factory values of a database without its settings row; values the
    // workstation's store already holds are kept.
    void CarregaPadroesDeFabrica();
    // Every profile to the removed tail and one "Administrador" with every right.
    void CriaPerfilPadrao();
    // Every user to the removed tail and the administrator user, with the
    // installation's initial administrator password.
    void CriaUsuarioPadrao();
    // Every protocol to the removed tail and the stock home protocol.
    void CriaProtocoloPadrao();

    // ----------------------------------------------------- CONFIG row
    PROPRIEDADE(int, IDUsuarioPadrao, m_idUsuarioPadrao)
    PROPRIEDADE(int, IDResponsavelPadrao, m_idResponsavelPadrao)
    PROPRIEDADE(int, IDProtocoloPadrao, m_idProtocoloPadrao)
    PROPRIEDADE(int, IDProtocoloPadraoMAPA, m_idProtocoloPadraoMAPA)
    PROPRIEDADE(bool, AutoLogin, m_autoLogin)
    PROPRIEDADE(QString, EnderecoServico, m_enderecoServico)
    PROPRIEDADE(QString, NomeServico, m_nomeServico)
    PROPRIEDADE(QString, FoneServico, m_foneServico)
    PROPRIEDADE(QString, EmailServico, m_emailServico)
    PROPRIEDADE(int, Telemedicina, m_telemedicina) // 0 normal, 1 central, 2 remote point
    PROPRIEDADE(bool, LerOndas, m_lerOndas)
    bool PegaVwkarai() const { return m_vwkarai; }
    // Marks the object modified even when the value is the same.
    void AjustaVwkarai(bool v);

    // The service's logo: the picture's BMP file bytes (empty: no logo).
    const QByteArray& PegaLogo() const { return m_logo; }
    void AjustaLogo(const QByteArray& bmp);
    bool PegaLogoAlterado() const { return m_logoAlterado; }
    void LimpaLogoAlterado() { m_logoAlterado = false; }
    // Patient diary forms (rich text); the setters always mark modified.
    const QByteArray& PegaDiarioMAPA() const { return m_diarioMAPA; }
    void AjustaDiarioMAPA(const QByteArray& diario);
    const QByteArray& PegaDiarioMRPA() const { return m_diarioMRPA; }
    void AjustaDiarioMRPA(const QByteArray& diario);

    // Default normal limits: home exam (PT), ambulatory 24-hour total
    // (TOT), awake (VG) and asleep (SN) periods.
#define LIMITES_PADRAO(Grupo)                                                                                \
    PROPRIEDADE(TLimites, Limites##Grupo, m_limites##Grupo)                                                  \
    PROPRIEDADE(int, MaiorLimPAS##Grupo, m_limites##Grupo.maiorPAS)                                          \
    PROPRIEDADE(int, MenorLimPAS##Grupo, m_limites##Grupo.menorPAS)                                          \
    PROPRIEDADE(int, MaiorLimPAD##Grupo, m_limites##Grupo.maiorPAD)                                          \
    PROPRIEDADE(int, MenorLimPAD##Grupo, m_limites##Grupo.menorPAD)                                          \
    PROPRIEDADE(int, MaiorLimFC##Grupo, m_limites##Grupo.maiorFC)                                            \
    PROPRIEDADE(int, MenorLimFC##Grupo, m_limites##Grupo.menorFC)
    // Each group whole (PegaLimitesPT…) and limit by limit (PegaMaiorLimPASPT…).
    LIMITES_PADRAO(PT)
    LIMITES_PADRAO(TOT)
    LIMITES_PADRAO(VG)
    LIMITES_PADRAO(SN)
#undef LIMITES_PADRAO

    // ------------------------------------------ workstation settings
    PROPRIEDADE(bool, PrimeiraExecucao, m_primeiraExecucao)
    PROPRIEDADE(bool, MostrarListaVariaveisExame, m_mostrarListaVariaveisExame)
    PROPRIEDADE(bool, MostrarGraficosThumb, m_mostrarGraficosThumb)
    PROPRIEDADE(int, EstiloInterface, m_estiloInterface)
    PROPRIEDADE(QString, ArquivoSkin, m_arquivoSkin)
    PROPRIEDADE(int, DefaultSidePanel, m_defaultSidePanel)
    PROPRIEDADE(bool, MostrarCockoft, m_mostrarCockoft)
    PROPRIEDADE(bool, MostrarSanaka, m_mostrarSanaka)

    // Recorders: which are offered and the serial port of each, as the
    // port's device name ("/dev/ttyUSB0").
    PROPRIEDADE(bool, ABPM04Habilitado, m_abpm04Habilitado)
    PROPRIEDADE(bool, BlueBP05Habilitado, m_blueBP05Habilitado)
    PROPRIEDADE(bool, 58317Habilitado, m_58317Habilitado)
    PROPRIEDADE(bool, KD5093Habilitado, m_kd5093Habilitado)
    PROPRIEDADE(QString, PortaComABPM04, m_portaComABPM04)
    PROPRIEDADE(QString, PortaComBlueBP05, m_portaComBlueBP05)
    PROPRIEDADE(QString, PortaCom58317, m_portaCom58317)
    PROPRIEDADE(QString, PortaComKD5093, m_portaComKD5093)
    // Programmed into ABPM recorders: show readings, cuff type (0 automatic,
    // 1 normal, 2 large, 3 child), maximum pressure index (0..5: 200..300 mmHg).
    PROPRIEDADE(bool, MostraMedidas, m_mostraMedidas)
    PROPRIEDADE(int, TipoManguito, m_tipoManguito)
    PROPRIEDADE(int, PressaoMaxima, m_pressaoMaxima)
    PROPRIEDADE(int, MetodoITB, m_metodoITB) // 0 Doppler, 1 the MAM device

    PROPRIEDADE(bool, AvisoMonitorIniciadoMRPA, m_avisoMonitorIniciadoMRPA)
    PROPRIEDADE(bool, ApagarDadosMonitorMRPA, m_apagarDadosMonitorMRPA)
    PROPRIEDADE(bool, MarcarMedidasDefaultMRPA, m_marcarMedidasDefaultMRPA)
    PROPRIEDADE(bool, ImprimirDiarioMRPA, m_imprimirDiarioMRPA)
    PROPRIEDADE(bool, AvisoMonitorIniciadoMAPA, m_avisoMonitorIniciadoMAPA)
    PROPRIEDADE(bool, ImprimirDiarioMAPA, m_imprimirDiarioMAPA)

    // Report defaults of the home exam.
    PROPRIEDADE(bool, ImprimeDadosExameMRPA, m_imprimeDadosExameMRPA)
    PROPRIEDADE(bool, ImprimeLaudoMRPA, m_imprimeLaudoMRPA)
    PROPRIEDADE(bool, ImprimeMedidasMRPA, m_imprimeMedidasMRPA)
    PROPRIEDADE(bool, ImprimeEstatisticasTotalMRPA, m_imprimeEstatisticasTotalMRPA)
    PROPRIEDADE(bool, ImprimeTendenciasTotalMRPA, m_imprimeTendenciasTotalMRPA)
    PROPRIEDADE(bool, ImprimeCorrelacaoTotalMRPA, m_imprimeCorrelacaoTotalMRPA)
    PROPRIEDADE(bool, ImprimeHistogramasTotalMRPA, m_imprimeHistogramasTotalMRPA)
    PROPRIEDADE(bool, ImprimeCargasPressoricasTotalMRPA, m_imprimeCargasPressoricasTotalMRPA)
    PROPRIEDADE(bool, ImprimeEstatisticasTotalEPeriodosMRPA, m_imprimeEstatisticasTotalEPeriodosMRPA)
    PROPRIEDADE(bool, ImprimeTendenciasTotalEPeriodosMRPA, m_imprimeTendenciasTotalEPeriodosMRPA)
    PROPRIEDADE(bool, ImprimeCorrelacaoTotalEPeriodosMRPA, m_imprimeCorrelacaoTotalEPeriodosMRPA)
    PROPRIEDADE(bool, ImprimeHistogramasTotalEPeriodosMRPA, m_imprimeHistogramasTotalEPeriodosMRPA)
    PROPRIEDADE(bool, ImprimeCargasPressoricasTotalEPeriodosMRPA, m_imprimeCargasPressoricasTotalEPeriodosMRPA)
    PROPRIEDADE(bool, ImprimeTodasMedidasMRPA, m_imprimeTodasMedidasMRPA)
    PROPRIEDADE(bool, ImprimeHachuradosMRPA, m_imprimeHachuradosMRPA)
    PROPRIEDADE(bool, ImprimeResumoExameMRPA, m_imprimeResumoExameMRPA)
    PROPRIEDADE(bool, ImprimeEvolucaoMRPA, m_imprimeEvolucaoMRPA)
    PROPRIEDADE(bool, ImprimeResumoEstatisticaMRPA, m_imprimeResumoEstatisticaMRPA)
    PROPRIEDADE(bool, ImprimeAbaixoDosLimitesMRPA, m_imprimeAbaixoDosLimitesMRPA)
    PROPRIEDADE(bool, ImprimeAssinaturaDigitalizadaMRPA, m_imprimeAssinaturaDigitalizadaMRPA)

    // Report defaults of the ambulatory exam.
    PROPRIEDADE(bool, ImprimeDadosExameMAPA, m_imprimeDadosExameMAPA)
    PROPRIEDADE(bool, ImprimeLaudoMAPA, m_imprimeLaudoMAPA)
    PROPRIEDADE(bool, ImprimeMedidasMAPA, m_imprimeMedidasMAPA)
    PROPRIEDADE(bool, ImprimeEstatisticasTotalMAPA, m_imprimeEstatisticasTotalMAPA)
    PROPRIEDADE(bool, ImprimeTendenciasTotalMAPA, m_imprimeTendenciasTotalMAPA)
    PROPRIEDADE(bool, ImprimeCorrelacaoTotalMAPA, m_imprimeCorrelacaoTotalMAPA)
    PROPRIEDADE(bool, ImprimeHistogramasTotalMAPA, m_imprimeHistogramasTotalMAPA)
    PROPRIEDADE(bool, ImprimeCargasPressoricasTotalMAPA, m_imprimeCargasPressoricasTotalMAPA)
    PROPRIEDADE(bool, ImprimeEstatisticasTotalEPeriodosMAPA, m_imprimeEstatisticasTotalEPeriodosMAPA)
    PROPRIEDADE(bool, ImprimeTendenciasTotalEPeriodosMAPA, m_imprimeTendenciasTotalEPeriodosMAPA)
    PROPRIEDADE(bool, ImprimeCorrelacaoTotalEPeriodosMAPA, m_imprimeCorrelacaoTotalEPeriodosMAPA)
    PROPRIEDADE(bool, ImprimeHistogramasTotalEPeriodosMAPA, m_imprimeHistogramasTotalEPeriodosMAPA)
    PROPRIEDADE(bool, ImprimeCargasPressoricasTotalEPeriodosMAPA, m_imprimeCargasPressoricasTotalEPeriodosMAPA)
    PROPRIEDADE(bool, ImprimeTodasMedidasMAPA, m_imprimeTodasMedidasMAPA)
    PROPRIEDADE(bool, ImprimeHachuradosMAPA, m_imprimeHachuradosMAPA)
    PROPRIEDADE(bool, ImprimeResumoExameMAPA, m_imprimeResumoExameMAPA)
    PROPRIEDADE(bool, ImprimeEvolucaoMAPA, m_imprimeEvolucaoMAPA)
    PROPRIEDADE(bool, ImprimeResumoEstatisticaMAPA, m_imprimeResumoEstatisticaMAPA)
    PROPRIEDADE(bool, ImprimeDescensoAscensoMAPA, m_imprimeDescensoAscensoMAPA)
    PROPRIEDADE(bool, ImprimeMediaHorariaMAPA, m_imprimeMediaHorariaMAPA)
    PROPRIEDADE(bool, ImprimeIARAMAPA, m_imprimeIARAMAPA)
    PROPRIEDADE(bool, ImprimeAbaixoDosLimitesMAPA, m_imprimeAbaixoDosLimitesMAPA)
    PROPRIEDADE(bool, ImprimeAssinaturaDigitalizadaMAPA, m_imprimeAssinaturaDigitalizadaMAPA)

    // Chart colours, 0x00BBGGRR (red in the lowest byte).
    PROPRIEDADE(int, CorNormalMRPA, m_corNormalMRPA)
    PROPRIEDADE(int, CorAcimaNormalMRPA, m_corAcimaNormalMRPA)
    PROPRIEDADE(int, CorAbaixoNormalMRPA, m_corAbaixoNormalMRPA)
    PROPRIEDADE(int, CorNormalMAPA, m_corNormalMAPA)
    PROPRIEDADE(int, CorAcimaNormalMAPA, m_corAcimaNormalMAPA)
    PROPRIEDADE(int, CorAbaixoNormalMAPA, m_corAbaixoNormalMAPA)

    // DICOM worklist and store servers.
    PROPRIEDADE(QString, ServidorWorklist, m_servidorWorklist)
    PROPRIEDADE(int, PortaWorklist, m_portaWorklist)
    PROPRIEDADE(QString, LocalAEWorklist, m_localAEWorklist)
    PROPRIEDADE(QString, TargetAEWorklist, m_targetAEWorklist)
    PROPRIEDADE(QString, ModalityDicom, m_modalityDicom)
    PROPRIEDADE(bool, AssociarWorklist, m_associarWorklist)
    PROPRIEDADE(QString, ServidorEnvio, m_servidorEnvio)
    PROPRIEDADE(int, PortaEnvio, m_portaEnvio)
    PROPRIEDADE(QString, LocalAEEnvio, m_localAEEnvio)
    PROPRIEDADE(QString, TargetAEEnvio, m_targetAEEnvio)
    PROPRIEDADE(bool, ApagarArquivosDicom, m_apagarArquivosDicom)
    PROPRIEDADE(int, EncapsulamentoDicom, m_encapsulamentoDicom) // 0 JPEG pages, 1 PDF

    // XML integration.
    PROPRIEDADE(bool, IntegradorAtivado, m_integradorAtivado)
    PROPRIEDADE(int, PortaServidorLocal, m_portaServidorLocal)
    PROPRIEDADE(int, PortaServidorRemoto, m_portaServidorRemoto)
    PROPRIEDADE(QString, IPServidorRemoto, m_ipServidorRemoto)

    // Export templates; the setters neither compare nor mark modified.
    QString PegaNomeArquivoExportacao() const { return m_nomeArquivoExportacao; }
    void AjustaNomeArquivoExportacao(const QString& v) { m_nomeArquivoExportacao = v; }
    QString PegaCaminhoExportacao() const { return m_caminhoExportacao; }
    void AjustaCaminhoExportacao(const QString& v) { m_caminhoExportacao = v; }

    // Plain members, not marked on change. DicomDisponivel is set by the
    // main window (operation modes 0 and 2) and never stored; the export
    // flags go to the PDF export filter.
    bool DicomDisponivel = false;
    bool ExportacaoComprimido = false;
    bool ExportacaoOtimizado = false;
    bool ExportacaoMostraDialogo = false;

private:
    friend class TConfiguracaoPersistente;
    // Frees every item of the five lists, removed ones included.
    void LiberaListas();

    int m_idUsuarioPadrao = 0;
    int m_idResponsavelPadrao = 0;
    int m_idProtocoloPadrao = 0;
    int m_idProtocoloPadraoMAPA = 0;
    bool m_autoLogin = false;
    bool m_primeiraExecucao = false;
    bool m_logoAlterado = false;
    bool m_mostrarListaVariaveisExame = true;
    bool m_mostrarGraficosThumb = false;
    QByteArray m_logo;
    QString m_enderecoServico;
    QString m_nomeServico;
    QString m_foneServico;
    QString m_emailServico;
    int m_estiloInterface = 0;
    QString m_arquivoSkin;
    int m_defaultSidePanel = 0;
    QString m_portaComABPM04;
    QString m_portaComBlueBP05;
    QString m_portaCom58317;
    QString m_portaComKD5093;
    QByteArray m_diarioMAPA;
    QByteArray m_diarioMRPA;

    TLimites m_limitesPT;
    TLimites m_limitesTOT;
    TLimites m_limitesVG;
    TLimites m_limitesSN;

    bool m_avisoMonitorIniciadoMRPA = false;
    bool m_apagarDadosMonitorMRPA = false;
    bool m_marcarMedidasDefaultMRPA = false;
    bool m_imprimirDiarioMRPA = false;
    bool m_imprimeDadosExameMRPA = true;
    bool m_imprimeLaudoMRPA = true;
    bool m_imprimeMedidasMRPA = true;
    bool m_imprimeEstatisticasTotalMRPA = false;
    bool m_imprimeTendenciasTotalMRPA = true;
    bool m_imprimeCorrelacaoTotalMRPA = true;
    bool m_imprimeHistogramasTotalMRPA = false;
    bool m_imprimeCargasPressoricasTotalMRPA = true;
    bool m_imprimeEstatisticasTotalEPeriodosMRPA = false;
    bool m_imprimeTendenciasTotalEPeriodosMRPA = false;
    bool m_imprimeCorrelacaoTotalEPeriodosMRPA = false;
    bool m_imprimeHistogramasTotalEPeriodosMRPA = false;
    bool m_imprimeCargasPressoricasTotalEPeriodosMRPA = false;
    bool m_imprimeTodasMedidasMRPA = true;
    bool m_imprimeHachuradosMRPA = true;
    bool m_imprimeResumoExameMRPA = false;
    bool m_imprimeEvolucaoMRPA = false;
    bool m_imprimeResumoEstatisticaMRPA = false;
    bool m_abpm04Habilitado = false;
    bool m_blueBP05Habilitado = false;
    bool m_58317Habilitado = false;
    bool m_kd5093Habilitado = false;
    bool m_mostraMedidas = false;
    int m_tipoManguito = 0;
    int m_pressaoMaxima = 0;
    int m_metodoITB = 0;
    int m_corNormalMRPA = 0x008000;
    int m_corAcimaNormalMRPA = 0x0000FF;
    int m_corAbaixoNormalMRPA = 0xFF0000;
    bool m_avisoMonitorIniciadoMAPA = false;
    bool m_imprimirDiarioMAPA = false;
    bool m_imprimeDadosExameMAPA = true;
    bool m_imprimeLaudoMAPA = true;
    bool m_imprimeMedidasMAPA = true;
    bool m_imprimeEstatisticasTotalMAPA = true;
    bool m_imprimeTendenciasTotalMAPA = true;
    bool m_imprimeCorrelacaoTotalMAPA = true;
    bool m_imprimeHistogramasTotalMAPA = true;
    bool m_imprimeCargasPressoricasTotalMAPA = true;
    bool m_imprimeEstatisticasTotalEPeriodosMAPA = false;
    bool m_imprimeTendenciasTotalEPeriodosMAPA = false;
    bool m_imprimeCorrelacaoTotalEPeriodosMAPA = false;
    bool m_imprimeHistogramasTotalEPeriodosMAPA = false;
    bool m_imprimeCargasPressoricasTotalEPeriodosMAPA = false;
    bool m_imprimeTodasMedidasMAPA = true;
    bool m_imprimeHachuradosMAPA = true;
    bool m_imprimeResumoExameMAPA = false;
    bool m_imprimeEvolucaoMAPA = false;
    bool m_imprimeResumoEstatisticaMAPA = false;
    bool m_imprimeDescensoAscensoMAPA = false;
    bool m_imprimeMediaHorariaMAPA = false;
    bool m_imprimeIARAMAPA = false;
    bool m_mostrarCockoft = false;
    bool m_mostrarSanaka = false;
    bool m_vwkarai = false;
    QString m_servidorWorklist;
    int m_portaWorklist = 0;
    QString m_localAEWorklist;
    QString m_targetAEWorklist;
    QString m_modalityDicom;
    bool m_associarWorklist = false;
    QString m_servidorEnvio;
    int m_portaEnvio = 0;
    QString m_localAEEnvio;
    QString m_targetAEEnvio;
    bool m_apagarArquivosDicom = true;
    int m_telemedicina = 0;
    int m_corNormalMAPA = 0x008000;
    int m_corAcimaNormalMAPA = 0x0000FF;
    int m_corAbaixoNormalMAPA = 0xFF0000;
    bool m_integradorAtivado = false;
    int m_portaServidorLocal = 0;
    int m_portaServidorRemoto = 0;
    QString m_ipServidorRemoto;
    QString m_nomeArquivoExportacao;
    QString m_caminhoExportacao;
    int m_encapsulamentoDicom = 0;
    bool m_lerOndas = false;
    bool m_imprimeAbaixoDosLimitesMAPA = false;
    bool m_imprimeAssinaturaDigitalizadaMAPA = false;
    bool m_imprimeAbaixoDosLimitesMRPA = false;
    bool m_imprimeAssinaturaDigitalizadaMRPA = false;
};

// The settings object of the running program (through the application
// context), or null when there is none.
TConfiguracao* ConfiguracaoAtual();
