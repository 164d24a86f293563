graph [
  node [ id "a" label "AT&amp;T &#252;" ]
  node [ id "b" label "C&NLMAN" ]
  edge [ source "a" target "b" weight 2.5 ]
]
