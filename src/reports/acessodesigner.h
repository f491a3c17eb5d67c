#pragma once
// The report designer's access pair as an installation setting: the user
// name and the Argon2id hash of the password in "Designer.ini" of the
// shared-data folder. Nothing is shipped: the designer stays locked until
// an administrator sets the pair with the program's command-line form
// ("Pressoria --designer"), which asks on the terminal without echo.
#include "platform/report/designer.h"

#include <QString>
#include <cstdio>
#include <functional>

class TAcessoDesignerInstalacao : public IAcessoDesigner {
public:
    // 'arquivo' empty: "Designer.ini" in the shared-data folder.
    explicit TAcessoDesignerInstalacao(QString arquivo = {});
    QString Usuario() const override;
    QString HashSenha() const override;
    // Raises ERelatorio when the file cannot be written.
    void Grava(const QString& usuario, const QString& hashSenha) override;
    const QString& Arquivo() const { return m_arquivo; }

private:
    QString m_arquivo;
};

// The command-line argument of the form.
inline constexpr char kArgumentoDesigner[] = "--designer";

// Reads one line from the terminal 'fd' with its echo off (restored
// afterwards); without a terminal the line is read as it comes. False at
// the end of the input.
bool LeLinhaSemEco(int fd, QString& linha);
// Reads one line from 'fd' as typed.
bool LeLinha(int fd, QString& linha);

// The form: asks the user name (proposing the current one), then the
// password twice without echo, and saves the pair. Answers the exit code
// (0 saved). Prompts and messages go to 'saida'.
int DefineAcessoDesigner(IAcessoDesigner& acesso, int entrada, std::FILE* saida);
