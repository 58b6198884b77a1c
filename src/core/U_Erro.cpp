#include "core/U_Erro.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <memory>

#include "core/U_DataModule_Library.h"
#include "core/U_ErroSQL.h"
#include "core/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/buttons.h"
#include "platform/ui/components.h"
#include "platform/ui/messages.h"

TF_Erro* F_Erro = nullptr;

namespace {

const char* const kMarcaContabil = "CTB_ONLINE";
void executa(const std::string& sql) {
  nexor::db::Query q(Data_Base());
  q.sql().add(sql);
  q.execSql();
}

// The server went away (restarted, the network dropped): asking it for the wording would fail as
// well, and its text names a server, not what became of the user's work, which the server undid.
const char* const MSG_ConexaoPerdida =
    "A conexão com o servidor do banco de dados foi perdida e o que estava sendo gravado não foi gravado: "
    "nada ficou pela metade. Feche esta tela e entre no sistema de novo para continuar.";

bool conexaoPerdida(const std::string& mensagem) {
  const int codigo = nexor::db::oracleCodeOf(mensagem);
  return codigo == 3113 || codigo == 3114;
}

// What the user sees when the error form itself cannot do its work: the error's own text.
void mensagemSimples(const std::string& texto) {
  nexor::ui::messageDlg(texto, nexor::ui::MessageKind::Error, nexor::ui::buttons::Ok);
}

}  // namespace

TF_Erro::TF_Erro(QWidget* parent) : Form(parent, "F_Erro") {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setFixedSize(479, 208);
  setAutoFillBackground(true);
  QPalette fundo = palette();
  fundo.setColor(QPalette::Window, Qt::white);
  setPalette(fundo);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(0, 0, 479, 208);
  Image1->setStyleSheet("background-color: white; border: 1px solid navy;");
  Image2 = new QLabel(this);
  Image2->setObjectName("Image2");
  Image2->setGeometry(16, 16, 48, 48);
  Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setGeometry(80, 16, 383, 136);
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setStyleSheet("color: navy; background: transparent;");
  Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

  SpeedButton1 = new nexor::ui::SpeedButton(this, "SpeedButton1", "&OK");
  SpeedButton1->setGeometry(376, 164, 87, 28);
  SpeedButton1->setStyleSheet("color: navy; font-weight: bold;");
  SpeedButton1->onClick = [this](QObject* s) { SpeedButton1Click(s); };

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  Copiarinformaestcnicas1 = nexor::ui::menuItem(PopupMenu1, "Copiarinformaestcnicas1", "Copiar informações técnicas");
  Copiarinformaestcnicas1->onClick = [this](QObject* s) { Copiarinformaestcnicas1Click(s); };
  Fechar1 = nexor::ui::menuItem(PopupMenu1, "Fechar1", "Fechar", "Return");
  Fechar1->onClick = [this](QObject* s) { SpeedButton1Click(s); };
  connect(Memo1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(Memo1->mapToGlobal(p)); });
  // Without a frame there is no title bar to read, but the task bar and the window list show the
  // title: the kind of message, as every other error box has it.
  setWindowTitle(QString::fromStdString(nexor::ui::defaultCaption(nexor::ui::MessageKind::Error)));
  // The box has only OK: Enter and Esc both close it, as the menu's "Fechar" (Enter) promises.
  setKeyPreview(true);
  onKeyDown = [this](QObject* s, int& Key, Qt::KeyboardModifiers) {
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter && Key != Qt::Key_Escape) return;
    Key = 0;
    SpeedButton1Click(s);
  };
}

void TF_Erro::SpeedButton1Click(QObject*) { setModalResult(nexor::ui::ModalResult::Ok); }

void TF_Erro::Copiarinformaestcnicas1Click(QObject*) {
  QStringList linhas{"****** Mensagem Exibida ******", Memo1->toPlainText(), "", "****** Mensagem Técnica ******",
                     QString::fromStdString(sMensagemTecnica)};
  QGuiApplication::clipboard()->setText(linhas.join("\n"));
}

void TF_Erro::Translate(QObject*, const std::exception& E) {
  // One error at a time: an error raised while this one is on screen (a timer, a handler of the
  // form itself) gets a plain message instead of overwriting the form under the user's eyes.
  if (traduzindo_) {
    mensagemSimples(E.what());
    return;
  }
  traduzindo_ = true;
  struct Fim {
    bool& f;
    ~Fim() { f = false; }
  } fim{traduzindo_};

  const std::string mensagem = E.what();
  if (mensagem.find(kMarcaContabil) != std::string::npos) {
    TrataContabilizacao(E);
    return;
  }
  MostraMensagem(mensagem);
}

void TF_Erro::MostraMensagem(const std::string& mensagem) {
  sMensagemTecnica = mensagem;
  std::string texto;
  if (conexaoPerdida(mensagem)) {
    texto = std::string(MSG_ConexaoPerdida) + " (" + mensagem.substr(0, mensagem.find(':')) + ")";
  } else {
    try {
      nexor::db::Query q(Data_Base());
      q.sql().add(SQL_MensagemErro);
      q.paramByName("1").setAsString(mensagem);
      q.open();
      texto = q.fieldByName("MENSAGEM").asString();
    } catch (const std::exception&) {
      // The wording needs the database; without it the user still learns what failed.
      mensagemSimples(mensagem);
      return;
    }
  }
  Memo1->setPlainText(QString::fromStdString(texto));
  // Centred on the screen: a window without a frame gets no place from the window manager.
  if (QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen()) {
    QRect r = frameGeometry();
    r.moveCenter(tela->availableGeometry().center());
    move(r.topLeft());
  }
  showModal();
}

void TF_Erro::TrataContabilizacao(const std::exception& E) {
  bool mostrou = false;
  try {
    executa(SQL_GravaInconsistencia);
    auto lista = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>();
    lista->Q_Inconsistencia.close();
    lista->Q_Inconsistencia.open();
    if (!lista->Q_Inconsistencia.isEmpty()) {
      lista->showModal();
      mostrou = true;
    }
  } catch (const std::exception&) {
    // The posting's own error is reported below; the clean-up must run whatever happened here.
  }
  try {
    executa(SQL_ZeraInconsistencia);
  } catch (const std::exception& limpeza) {
    mensagemSimples(limpeza.what());
  }
  // Without a list the failed posting must not pass for a success: its error is shown as any other.
  if (!mostrou) MostraMensagem(E.what());
}
