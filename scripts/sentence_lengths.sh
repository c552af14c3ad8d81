#!/usr/bin/env bash
# Prints how long the sentences of each Markdown document are, in words:
# the median, the mean, the longest and how many sentences. Prose only: code
# blocks, table rows, headings and HTML comments are left out. A paragraph
# or a list item is joined into one text and cut after each ".", "!" or "?"
# followed by a blank; a list item or a paragraph ends a sentence too. A
# code span counts its words, and its dots end nothing.
#   bash scripts/sentence_lengths.sh [FILE.md ...]   (default: the documents)
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- README.md docs/manual.md docs/architecture.md CONTRIBUTING.md
printf '%-24s %7s %6s %8s %10s\n' document median mean longest sentences
for file in "$@"; do
  perl -e '
    my ($name) = @ARGV; open(my $in, "<", $name) or die "$name: $!\n";
    my (@lengths, $text, $fence, $comment);
    sub sentences {
      my ($t) = @_;
      $t =~ s/`([^`]*)`/ my $c = $1; $c =~ s{[.!?]}{_}g; $c /ge;  # code spans
      $t =~ s/<!--.*?-->//g;                                        # comments
      $t =~ s/!?\[([^\]]*)\]\([^)]*\)/$1/g;                         # links
      for my $s (split /(?<=[.!?])\s+/, $t) {
        my @words = grep { /[[:alnum:]]/ } split " ", $s;
        push @lengths, scalar @words if @words;
      }
    }
    sub flush { sentences($text) if defined $text; undef $text }
    while (my $line = <$in>) {
      chomp $line;
      if ($line =~ /^\s*```/) { flush(); $fence = !$fence; next }
      next if $fence;
      if ($comment) { $comment = 0 if $line =~ /-->/; next }
      if ($line =~ /^\s*<!--/) { flush(); $comment = $line !~ /-->/; next }
      if ($line =~ /^\s*$/ || $line =~ /^\s*#/ || $line =~ /^\s*\|/) { flush(); next }
      if ($line =~ s/^\s*(?:[-*+]|\d+\.)\s+//) { flush() }   # a list item
      $text = defined $text ? "$text $line" : $line;
    }
    flush();
    my @sorted = sort { $a <=> $b } @lengths; my $n = @sorted;
    die "$name: no sentences\n" unless $n;
    my $median = $n % 2 ? $sorted[$n / 2] : ($sorted[$n / 2 - 1] + $sorted[$n / 2]) / 2;
    my $sum = 0; $sum += $_ for @sorted;
    printf "%-24s %7s %6.1f %8d %10d\n", $name, $median, $sum / $n, $sorted[-1], $n;
  ' "$file"
done
