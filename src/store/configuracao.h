#pragma once
// The settings object: one per run, made and owned by the application
// context. It owns the five master lists (profiles, users without "Remoto",
// protocols, periods, period types) and every object in them, removed ones
// included; the entities find profiles, protocols, periods and types here.
#include "persistencia.h"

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

protected:
    TConfiguracao* m_configuracao;

private:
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
};

// The settings object of the running program (through the application
// context), or null when there is none.
TConfiguracao* ConfiguracaoAtual();
