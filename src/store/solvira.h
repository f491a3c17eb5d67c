#pragma once
// The application context of a run: the settings object, the controllers
// (made and freed in a fixed order), the logged-in user, the open exam, where
// the connection file lies and the database connection made from it, and
// the export name and folder proposed for an exam.
#include "store/controlador.h"
#include "store/permissoes.h"
#include "store/tipoexame.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>

class TConfiguracao;
class TExame;
class TPaciente;
class TUsuario;

class TSolvira {
public:
    // Makes the settings object, then every registered controller in the
    // order of TPapelControlador.
    TSolvira();
    // Frees the controllers (users, report, exam, patients and exams,
    // settings, login, report text), then the settings object.
    virtual ~TSolvira();
    TSolvira(const TSolvira&) = delete;
    TSolvira& operator=(const TSolvira&) = delete;

    // The settings object, made with the context and freed with it.
    TConfiguracao* PegaConfiguracao() const { return m_configuracao.get(); }

    // Loads the settings and runs the login (see RegistraInicioDeSessao);
    // true only when a user is logged in.
    bool Inicializa();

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

    // ------------------------------------------------ user
    TUsuario* PegaUsuarioAtual() const { return m_usuarioAtual; }
    QString PegaNomeUsuarioLogado() const;
    // The user whose login (trimmed) is 'login' becomes the current user
    // when the password is theirs. An unknown login leaves the current user
    // as it was; a wrong password clears it.
    bool ValidaLogin(const QString& login, const QString& senha);
    // No password check: automatic login and the hand-over of a second start.
    void AjustaUsuarioLogado(TUsuario* usuario) { m_usuarioAtual = usuario; }

    // ------------------------------------------------ open exam
    // The exam classes live in a higher library: this template is compiled
    // where they are known, so the context keeps the kind and reads the
    // exam's patient (for the export name) without including them.
    template <class E>
    void AjustaExameAtual(E* exame)
    {
        if (!exame) {
            GuardaExameAtual(nullptr, ExameNenhum, {});
            return;
        }
        GuardaExameAtual(exame, exame->PegaTipoExame(), [exame] { return exame->PegaPaciente(); });
    }
    void AjustaExameAtual(std::nullptr_t) { GuardaExameAtual(nullptr, ExameNenhum, {}); }
    // Not owned (the patients-and-exams controller owns it); null when none.
    TExame* PegaExameAtual() const { return m_exameAtual; }
    int PegaTipoExameAtual() const { return m_tipoExameAtual; }
    // Several windows set the kind alone (the exam stays as it is).
    void AjustaTipoExameAtual(int tipo) { m_tipoExameAtual = tipo; }

    // ------------------------------------------------ controllers
    TControlador* PegaControlador(TPapelControlador papel) const { return m_controladores[size_t(papel)].get(); }
    // The rights of the logged-in user as the login controller answers
    // them; none when it was not made.
    TPermissoes PegaPermissoes() const;

    // ------------------------------------------------ export
    // The file-name template of the settings with its first marker
    // replaced: PACIENTE by the open exam's patient name, PRONTUARIO by its
    // record number, any other word by itself; with no exam open (none
    // held, or the kind set to none) PACIENTE and PRONTUARIO stand for
    // themselves too.
    QString MontaNomeArquivoExportacao() const;
    // The folder template: PADRAO by the program's folder (ending in "/").
    QString MontaCaminhoExportacao() const;
    // What a proposed file name may not hold here: "/", control characters
    // (NUL among them) and a leading "." are removed (callers first apply
    // their own cleaning).
    static QString LimpaNomeArquivo(const QString& nome);

    // ------------------------------------------------ connection
    // The connection parameter list of the last attempt (the password masked).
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
    void GuardaExameAtual(TExame* exame, int tipo, std::function<TPaciente*()> paciente);
    void LiberaControladores();

    std::unique_ptr<TConfiguracao> m_configuracao;
    std::array<std::unique_ptr<TControlador>, QuantidadeControladores> m_controladores;
    QString m_caminhoArquivoConfiguracao;
    bool m_novoLogin = false;
    bool m_conectado = false;
    bool m_inicio = true;
    int m_tipoExameAtual = ExameNenhum;
    TUsuario* m_usuarioAtual = nullptr;
    TExame* m_exameAtual = nullptr;
    std::function<TPaciente*()> m_pacienteDoExame;
    QStringList m_parametros;
    QString m_banco;
};

extern TSolvira* pSolvira;
