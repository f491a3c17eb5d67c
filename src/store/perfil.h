#pragma once
// A user profile (table PERFUSUARIOS): a name and the bit set of rights.
#include "store/persistencia.h"

#include <QString>

class TPerfilDeUsuario;

class TPerfilDeUsuarioPersistente : public TObjetoPersistente {
public:
    explicit TPerfilDeUsuarioPersistente(TPerfilDeUsuario* perfil) : m_perfil(perfil) {}

protected:
    void Carrega(int id) override;
    void CarregaDoDataSet(const db::TRegistro& registro) override;
    void Insere() override;
    void Atualiza(int id) override;
    void Exclui(int id) override;

private:
    void LePerfil(const db::TRegistro& r);
    TPerfilDeUsuario* m_perfil;
};

class TPerfilDeUsuario : public TPerfilDeUsuarioPersistente {
public:
    TPerfilDeUsuario() : TPerfilDeUsuarioPersistente(this) {}

    QString PegaDesignacao() const { return m_designacao; }
    void AjustaDesignacao(const QString& v) { Muda(m_designacao, v); }
    // Bit n grants right n (bits 0 to 9 are used).
    int PegaPrivilegios() const { return m_privilegios; }
    void AjustaPrivilegios(int v) { Muda(m_privilegios, v); }

private:
    QString m_designacao = QStringLiteral("Administrador");
    int m_privilegios = -1;
};
