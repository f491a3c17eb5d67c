#pragma once
// The application context: where the connection file lies, the database
// connection made from it, and (later) the settings, the logged-in user,
// the open exam and the controllers.
#include <QString>
#include <QStringList>

class TConfiguracao;

class TSolvira {
public:
    TSolvira();
    virtual ~TSolvira();

    // The settings object, made with the context and freed with it.
    TConfiguracao* PegaConfiguracao() const { return m_configuracao; }

    // Full path of DBC.INI in the shared-data folder.
    static QString MontaCaminhoArquivoConfiguracao();
    bool ConectaBaseDeDados();
    void DesconectaBaseDeDados();

    QString PegaCaminhoArquivoConfiguracao() const { return m_caminhoArquivoConfiguracao; }
    bool PegaConectado() const { return m_conectado; }
    bool PegaNovoLogin() const { return m_novoLogin; }
    void AjustaNovoLogin(bool v) { m_novoLogin = v; }
    bool PegaInicio() const { return m_inicio; }
    void AjustaInicio(bool v) { m_inicio = v; }
    int PegaTipoExameAtual() const { return m_tipoExameAtual; }
    void AjustaTipoExameAtual(int tipo) { m_tipoExameAtual = tipo; }

    // The connection parameter list of the last attempt (for diagnostics).
    QStringList PegaParametrosConexao() const { return m_parametros; }
    // The database the last attempt named ("host:path" or a local path).
    QString PegaBancoConexao() const { return m_banco; }

    // The database administrator password: an installation setting
    // (settings store "Instalacao\SenhaBanco"), default Firebird's own.
    static QString SenhaBancoDeDados();
    // The password the first administrator user is created with: an
    // installation setting (settings store "Instalacao\SenhaAdministradorInicial"),
    // default "1234", to be changed by the administrator at once.
    static QString SenhaAdministradorInicial();

private:
    TConfiguracao* m_configuracao = nullptr;
    QString m_caminhoArquivoConfiguracao;
    bool m_novoLogin = false;
    bool m_conectado = false;
    bool m_inicio = true;
    int m_tipoExameAtual = -1;
    QStringList m_parametros;
    QString m_banco;
};

extern TSolvira* pSolvira;
