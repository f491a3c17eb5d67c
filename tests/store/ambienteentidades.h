#pragma once
// Fixture of the entity tests: a fresh database, the application context
// (through which the entities reach the settings object) and helpers to
// look at rows directly.
#include "bancoteste.h"
#include "store/configuracao.h"
#include "store/perfil.h"
#include "store/periodo.h"
#include "store/protocolo.h"
#include "store/solvira.h"
#include "store/tipoperiodo.h"
#include "store/usuario.h"

#include <QVariant>

class TAmbienteEntidades {
public:
    TAmbienteEntidades() : m_banco(m_amb) {}

    TConfiguracao* Config() { return m_solvira.PegaConfiguracao(); }
    db::TConexao& Conexao() { return m_banco.Conexao(); }

    void Executa(const QString& sql)
    {
        db::TConsulta q(Conexao(), sql);
        q.Executa();
    }
    // First column of the first row (fixed statements of the test only).
    QVariant Valor(const QString& sql)
    {
        db::TConsulta q(Conexao(), sql);
        q.Abre();
        return q.Eof() ? QVariant() : q.Campo(0).Valor();
    }
    int Conta(const QString& sql) { return m_banco.Conta(sql); }

    // The message of the database error a save raises; "(gravado)" when it
    // raises none.
    static QString ErroAoGravar(TObjetoPersistente& objeto)
    {
        try {
            objeto.Grava();
        } catch (const db::EBancoDeDados& e) {
            return e.Mensagem();
        }
        return QStringLiteral("(gravado)");
    }

    // The settings object's lists from the stored rows, in the order the
    // items refer to each other: types, periods, protocols, profiles, users.
    void CarregaListas()
    {
        CarregaLista<TTipoPeriodo>(Config()->TiposPeriodos, QStringLiteral("SELECT * FROM TIPOSPERIODOS ORDER BY ID"));
        CarregaLista<TPeriodo>(Config()->Periodos, QStringLiteral("SELECT * FROM PERIODOS ORDER BY ID"));
        CarregaLista<TProtocoloMRPA>(Config()->Protocolos, QStringLiteral("SELECT * FROM PROTOCOLOS ORDER BY ID"));
        CarregaLista<TPerfilDeUsuario>(Config()->Perfis, QStringLiteral("SELECT * FROM PERFUSUARIOS ORDER BY ID"));
        CarregaLista<TUsuario>(Config()->Usuarios,
                               QStringLiteral("SELECT * FROM USUARIOS WHERE IDENT <> 'Remoto' ORDER BY ID"));
    }

private:
    template <typename T>
    void CarregaLista(TColecaoDeObjetosPersistentes& lista, const QString& sql)
    {
        db::TConsulta q(Conexao(), sql);
        q.Abre();
        for (; !q.Eof(); q.Proximo()) {
            auto* item = new T;
            lista.Adiciona(item); // before loading: a protocol's links look it up
            item->RecuperaDoDataSet(q);
        }
    }

    TAmbienteTeste m_amb;
    TBancoTeste m_banco;
    TSolvira m_solvira;
};
