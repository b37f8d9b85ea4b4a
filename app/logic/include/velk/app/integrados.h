#pragma once
// The IC search's result page: the HTML lines built from the records of the
// IC table that hold the search text, each part name linked to its maker's
// page; and which link addresses may be handed to the shell.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velk::app {

struct Integrado {
  std::string identificacao;
  std::string descricao;
  std::string fabricante;
};

// The texts before and after the part name in a maker's link address
// (empty when the maker has none).
struct ModelosDeLink {
  std::string antes;
  std::string depois;
};

// Gives the next record in table order into its argument; false at the end.
using ProximoIntegrado = std::function<bool(Integrado&)>;
// Fills the rest of a hit whose identification ProximoIntegrado gave (the
// record stays current until the next call of ProximoIntegrado).
using CompletaIntegrado = std::function<void(Integrado&)>;
// A maker's two templates.
using LeModelos = std::function<ModelosDeLink(const std::string& fabricante)>;

// The search text as it is matched: blanks and control characters removed
// from both ends.
std::string TextoDaPesquisa(std::string_view texto);

// Receives the page's lines one at a time, in order (each valid for the call).
using RecebeLinha = std::function<void(std::string_view linha)>;
// Told of each hit whose link the shell will not open (its maker has no
// address with a scheme): the link's address, unescaped, and the maker.
using RecebeLinkSemEndereco = std::function<void(const std::string& endereco, const std::string& fabricante)>;

// `texto` (Windows-1252) as it goes into an address: its UTF-8 bytes, every
// one but the unreserved letters, digits, '-', '.', '_' and '~' written as
// '%' and two upper-case hex digits. A part name such as "AN 7522/N" or
// "A+B#1" stays whole inside the address.
std::string CodificaNoEndereco(std::string_view texto);

// A part's link address: the maker's text before, the part name encoded
// for an address, the text after.
std::string EnderecoDoLink(const ModelosDeLink& modelos, std::string_view identificacao);

// The page for the hits `achado` gives, in its order, handed to `linha`
// line by line: the table head before the first hit, "0 itens localizados."
// when there is none. Each maker's templates are read once, at its first
// hit. Texts from the records and the addresses are escaped. `semEndereco`,
// when given, hears of every link that has no address to open.
void PaginaDeIntegrados(const ProximoIntegrado& achado, const LeModelos& modelos, const RecebeLinha& linha,
                        const RecebeLinkSemEndereco& semEndereco = nullptr);

// The page, one entry per line: every record is read to the end of the
// table; a record is a hit when the trimmed `pesquisa` (not empty) occurs in
// its identification, letter case counting. The hits are laid out by
// PaginaDeIntegrados. With `completa`, `proximo` need give only the
// identification: the other fields are read for the hits alone.
std::vector<std::string> LinhasDaPesquisaDeIntegrados(std::string_view pesquisa, const ProximoIntegrado& proximo,
                                                      const LeModelos& modelos,
                                                      const RecebeLinkSemEndereco& semEndereco = nullptr,
                                                      const CompletaIntegrado& completa = nullptr);

// The same page as one text into `texto` (what it held goes, its room
// stays for the next page), each line followed by CR LF as a memo holds
// it, without a string per line; returns the line count.
std::size_t TextoDaPesquisaDeIntegrados(std::string_view pesquisa, const ProximoIntegrado& proximo,
                                        const LeModelos& modelos, std::string& texto,
                                        const RecebeLinkSemEndereco& semEndereco = nullptr,
                                        const CompletaIntegrado& completa = nullptr);

// True when the shell may be asked to open `endereco`: it begins with one
// of the schemes http, https, ftp, mailto or file (any letter case) and a
// colon. A bare part name is not opened: the shell would take it for a
// program.
bool EnderecoAbrivel(std::string_view endereco);

}  // namespace velk::app
