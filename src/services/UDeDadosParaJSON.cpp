#include "services/UDeDadosParaJSON.h"

#include <tuple>
#include <utility>

namespace {

using T = TJSONTipoCampo;

// Columns mapped to keys; an empty column is a key the dataset does not feed.
TListaDeDadosParaJSON mapeadas(std::initializer_list<std::tuple<const char*, const char*, T>> entradas) {
  TListaDeDadosParaJSON lista;
  for (const auto& [coluna, chave, tipo] : entradas) lista.Add(coluna, TDeDadosParaJSON(coluna, chave, tipo));
  return lista;
}

TListaDeDadosParaJSON chaves(std::initializer_list<std::pair<const char*, T>> entradas) {
  TListaDeDadosParaJSON lista;
  for (const auto& [chave, tipo] : entradas) lista.Add(chave, TDeDadosParaJSON("", "", tipo));
  return lista;
}

}  // namespace

int TListaDeDadosParaJSON::IndexOf(const std::string& Texto) const {
  for (std::size_t i = 0; i < itens_.size(); ++i)
    if (itens_[i].Texto == Texto) return static_cast<int>(i);
  return -1;
}

const TListaDeDadosParaJSON CamposTitulo = mapeadas({
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento", T::tpString},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", T::tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", T::tpString},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", T::tpString},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco", T::tpString},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ", T::tpString},
    {"EMAIL_FINANCEIRO", "SacadoEmail", T::tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", T::tpString},
    {"BAIRRO", "SacadoEnderecoBairro", T::tpString},
    {"CEP", "SacadoEnderecoCep", T::tpString},
    {"CIDADE", "SacadoEnderecoCidade", T::tpString},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", T::tpString},
    {"ENDERECO", "SacadoEnderecoLogradouro", T::tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", T::tpString},
    {"UF", "SacadoEnderecoUf", T::tpString},
    {"NOME_CLIENTE", "SacadoNome", T::tpString},
    {"SacadoTelefone", "SacadoTelefone", T::tpString},
    {"SacadoCelular", "SacadoCelular", T::tpString},
    {"DATA_EMISSAO", "TituloDataEmissao", T::tpString},
    {"DATA_VENCIMENTO", "TituloDataVencimento", T::tpString},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero", T::tpString},
    {"NUMERO_TITULO", "TituloNumeroDocumento", T::tpString},
    {"VALOR", "TituloValor", T::tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite", T::tpString},
    {"TituloDocEspecie", "TituloDocEspecie", T::tpString},
    {"", "TituloCodDesconto", T::tpString},
    {"DATA_DESCONTO", "TituloDataDesconto", T::tpString},
    {"DESCONTO", "TituloValorDescontoTaxa", T::tpString},
    {"", "TituloCodDesconto2", T::tpString},
    {"", "TituloDataDesconto2", T::tpString},
    {"", "TituloValorDescontoTaxa2", T::tpString},
    {"", "TituloCodigoJuros", T::tpString},
    {"", "TituloDataJuros", T::tpString},
    {"", "TituloValorJuros", T::tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", T::tpString},
    {"TituloDataMulta", "TituloDataMulta", T::tpString},
    {"MULTA", "TituloValorMultaTaxa", T::tpString},
    {"TituloCodProtesto", "TituloCodProtesto", T::tpString},
    {"DIAS_PROTESTO", "TituloPrazoProtesto", T::tpString},
    {"", "TituloCodBaixaDevolucao", T::tpString},
    {"", "TituloPrazoBaixa", T::tpString},
    {"", "TituloSacadorAvalista", T::tpString},
    {"", "TituloSacadorAvalistaEndereco", T::tpString},
    {"", "TituloSacadorAvalistaCidade", T::tpString},
    {"", "TituloSacadorAvalistaCEP", T::tpString},
    {"", "TituloSacadorAvalistaUF", T::tpString},
    {"", "TituloInscricaoSacadorAvalista", T::tpString},
    {"", "TituloEmissaoBoleto", T::tpString},
    {"", "TituloCategoria", T::tpString},
    {"", "TituloPostagemBoleto", T::tpString},
    {"", "TituloCodEmissaoBloqueto", T::tpString},
    {"", "TituloOutrosAcrescimos", T::tpString},
    {"", "TituloInformacoesAdicionais", T::tpString},
    {"", "TituloInstrucoes", T::tpString},
    {"", "TituloParcela", T::tpString},
    {"", "TituloVariacaoCarteira", T::tpString},
    {"", "TituloCodigoReferencia", T::tpString},
    {"", "TituloTipoCobranca", T::tpString},
});

const TListaDeDadosParaJSON CamposImpressao = mapeadas({{"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", T::tpInteger}});

const TListaDeDadosParaJSON CamposCedente = chaves({
    {"CedenteRazaoSocial", T::tpString},
    {"CedenteNomeFantasia", T::tpString},
    {"CedenteCPFCNPJ", T::tpString},
    {"CedenteEnderecoLogradouro", T::tpString},
    {"CedenteEnderecoNumero", T::tpString},
    {"CedenteEnderecoComplemento", T::tpString},
    {"CedenteEnderecoBairro", T::tpString},
    {"CedenteEnderecoCEP", T::tpString},
    {"CedenteEnderecoCidadeIBGE", T::tpString},
    {"CedenteTelefone", T::tpString},
    {"CedenteEmail", T::tpString},
});

const TListaDeDadosParaJSON CamposConta = chaves({
    {"ContaCodigoBanco", T::tpString},
    {"ContaAgencia", T::tpString},
    {"ContaAgenciaDV", T::tpString},
    {"ContaNumero", T::tpString},
    {"ContaNumeroDV", T::tpString},
    {"ContaTipo", T::tpString},
    {"ContaCodigoBeneficiario", T::tpString},
    {"ContaCodigoEmpresa", T::tpString},
    {"ContaValidacaoAtiva", T::tpBoolean},
    {"ContaImpressaoAtualizada", T::tpBoolean},
});

const TListaDeDadosParaJSON CamposConvenio = chaves({
    {"ConvenioNumero", T::tpString},
    {"ConvenioDescricao", T::tpString},
    {"ConvenioCarteira", T::tpString},
    {"ConvenioEspecie", T::tpString},
    {"ConvenioPadraoCNAB", T::tpString},
    {"ConvenioReiniciarDiariamente", T::tpBoolean},
    {"ConvenioNumeroRemessa", T::tpString},
    {"ConvenioUtilizaVan", T::tpBoolean},
    {"Conta", T::tpInteger},
    {"ConvenioDensidaDeRemessa", T::tpInteger},
    {"ConvenioApiId", T::tpString},
    {"ConvenioApiKey", T::tpString},
    {"ConvenioApiSecret", T::tpString},
    {"ConvenioEstacao", T::tpString},
    {"ConvenioNossoNumeroBanco", T::tpBoolean},
});
