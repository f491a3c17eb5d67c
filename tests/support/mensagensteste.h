#pragma once
// Records the message boxes the code under test shows and answers them from
// a queue (then with a default rule), so no modal box ever opens in a test.
// Installed for the recorder's lifetime.
#include "platform/mensagens.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct TMensagemRegistrada {
    QString texto;
    QString titulo;
    TIconeMensagem icone = TIconeMensagem::Nenhum;
    int botoes = BotaoOk;
    int padrao = 0; // the button Enter presses; 0: the box's own choice
};

class TMensagensTeste {
public:
    TMensagensTeste();
    ~TMensagensTeste();
    TMensagensTeste(const TMensagensTeste&) = delete;
    TMensagensTeste& operator=(const TMensagensTeste&) = delete;

    // Answers given in order to the next boxes (a TBotaoMensagem value each).
    void Responde(int botao) { m_respostas.append(botao); }
    void Responde(std::initializer_list<int> botoes)
    {
        for (int b : botoes)
            m_respostas.append(b);
    }
    // The answer once the queue is empty: by default "Sim" when the box
    // offers it, else "Ok".
    void RespostaPadrao(int botao) { m_padrao = botao; }
    // Once the queue is empty, each box is answered with Enter: its default
    // button, or the one QMessageBox picks ("Sim", else "Ok").
    void RespondeComEnter(bool enter = true) { m_enter = enter; }
    // Runs as each box shows, before its answer: what the screen holds
    // while the box is up, or an event that arrives meanwhile.
    void AoApresentar(std::function<void(const TMensagemRegistrada&)> acao) { m_aoApresentar = std::move(acao); }

    const QList<TMensagemRegistrada>& Mensagens() const { return m_mensagens; }
    // "caption: text" of every box shown, in order.
    QStringList Textos() const;
    QString UltimoTexto() const { return m_mensagens.isEmpty() ? QString() : m_mensagens.last().texto; }
    int Quantidade() const { return int(m_mensagens.size()); }
    void Limpa()
    {
        m_mensagens.clear();
        m_respostas.clear();
    }

private:
    int Apresenta(const QString& texto, const QString& titulo, TIconeMensagem icone, int botoes, int padrao);

    QList<TMensagemRegistrada> m_mensagens;
    QList<int> m_respostas;
    int m_padrao = 0;
    bool m_enter = false;
    std::function<void(const TMensagemRegistrada&)> m_aoApresentar;
};
